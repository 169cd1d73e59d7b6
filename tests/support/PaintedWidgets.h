#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSet>

namespace testsupport {

// The widgets painted while it watches, anywhere in the application.
class PaintedWidgets : public QObject {
public:
    PaintedWidgets() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintedWidgets() override { QCoreApplication::instance()->removeEventFilter(this); }
    QSet<QObject*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
};

} // namespace testsupport
