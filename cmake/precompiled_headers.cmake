# Precompiled headers for the targets of many sources: the library headers that nearly every one
# of their sources reads (the standard library's, Qt's widgets, GoogleTest) are parsed once per
# target instead of once per source, which is most of the time of a build from scratch. Only the
# headers of other libraries go in, never our own, so that a change of ours rebuilds no more than
# before. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (e.g. to see that every source
# includes what it uses).
#   oberton_precompile_headers(TARGET [QT] [GTEST])
set(oberton_pch_std <algorithm> <cmath> <functional> <memory> <optional> <string> <string_view> <utility> <vector>)
set(oberton_pch_qt <QApplication> <QDialog> <QImage> <QLabel> <QMenu> <QPainter> <QPushButton> <QString> <QWidget>)
set(oberton_pch_gtest <gtest/gtest.h>)

function(oberton_precompile_headers target)
  set(headers ${oberton_pch_std})
  foreach(kind IN LISTS ARGN)
    if(kind STREQUAL "QT")
      list(APPEND headers ${oberton_pch_qt})
    elseif(kind STREQUAL "GTEST")
      list(APPEND headers ${oberton_pch_gtest})
    else()
      message(FATAL_ERROR "oberton_precompile_headers: no kind ${kind} (QT or GTEST)")
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
