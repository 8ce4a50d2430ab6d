#include "desk/desk.h"

#include <memory>

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "desk/actions.h"
#include "platform/dialogs.h"

namespace {

// The first local file of a drag, as bytes of the file system; empty when there is none.
std::string dropped_file(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return QFile::encodeName(url.toLocalFile()).toStdString();
    return {};
}

}  // namespace

Desk::Desk(TForm1& form) : form_(form) {
    form_.set_desk(this);
    install_action_keys(*this);
    form_.setAcceptDrops(true);
    form_.installEventFilter(this);
}

Desk::~Desk() {
    form_.removeEventFilter(this);
    form_.set_desk(nullptr);
}

void Desk::table_changed() {
    const Snapshot now = snapshot_of(form_.state, form_.field_texts());
    // last_point is what the last check found: a check that set nothing else changed no table and
    // is no step of its own (and undo discards the check with the results anyway).
    Snapshot before = recorded_;
    before.last_point = now.last_point;
    if (history_.size() > 0 && before == now) return;
    history_.record(now);
    recorded_ = now;
}

bool Desk::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &form_) return false;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        // A right click outside the fields and lists (they have their own menus).
        std::unique_ptr<QMenu> menu(make_action_menu(*this));
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (!dropped_file(enter->mimeData()).empty()) enter->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::string path = dropped_file(drop->mimeData());
        if (path.empty()) return true;
        drop->acceptProposedAction();
        // Opened once the drop is over: its boxes must not hold the program the file came from.
        QTimer::singleShot(0, this, [this, path] {
            run_guarded([&] { load_points(path); });
            form_.update();
        });
        return true;
    }
    default: return false;
    }
}
