#include "shell/appicon.h"

#include <QPainter>
#include <QPixmap>

namespace tabrix::shell {

QIcon appIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x2b, 0x57, 0x97));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
        // A grid of cells: a table.
        painter.setPen(QPen(Qt::white, qMax(1.0, size / 16.0)));
        const double margin = size * 0.22;
        const double span = size - 2 * margin;
        painter.drawRect(QRectF(margin, margin, span, span));
        for (int line = 1; line < 3; ++line) {
            const double offset = margin + span * line / 3.0;
            painter.drawLine(QPointF(margin, offset), QPointF(size - margin, offset));
        }
        painter.drawLine(QPointF(margin + span / 3.0, margin),
                         QPointF(margin + span / 3.0, size - margin));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace tabrix::shell
