/*
 * Supplies the default log sink: each line goes unquoted to qDebug().
 */
#include "pcupdater/link/LinkOptions.h"

#include <QDebug>

namespace pcupdater {

LinkLog debugOutputLog() {
    return [](const QString& line) { qDebug().noquote() << line; };
}

}  // namespace pcupdater
