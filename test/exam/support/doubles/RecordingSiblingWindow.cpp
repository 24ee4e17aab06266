/*
 * Logs each request before matching, so refused titles are recorded too.
 */
#include "RecordingSiblingWindow.h"

bool RecordingSiblingWindow::raise(const QString& title) {
    requests_.append(title);
    if (!titles_.contains(title, Qt::CaseSensitive)) return false;
    raised_.append(title);
    return true;
}
