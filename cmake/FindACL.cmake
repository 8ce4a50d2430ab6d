# libacl, the POSIX access control lists of files (Debian: libacl1-dev): ACL::acl, with the
# headers sys/acl.h and acl/libacl.h.
find_path(ACL_INCLUDE_DIR acl/libacl.h)
find_library(ACL_LIBRARY acl)
mark_as_advanced(ACL_INCLUDE_DIR ACL_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ACL REQUIRED_VARS ACL_LIBRARY ACL_INCLUDE_DIR)

if(ACL_FOUND AND NOT TARGET ACL::acl)
  add_library(ACL::acl UNKNOWN IMPORTED)
  set_target_properties(ACL::acl PROPERTIES IMPORTED_LOCATION "${ACL_LIBRARY}"
                                            INTERFACE_INCLUDE_DIRECTORIES "${ACL_INCLUDE_DIR}")
endif()
