// The peer of the start-up benchmark: a bare Qt program that shows one empty
// window of the main window's default size and reports its first paint.
#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {
class ReportingWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // Reported like the program does: once the paint is done.
        if (!m_reported) {
            m_reported = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("first-paint\n", stderr);
                    std::fflush(stderr);
                },
                Qt::QueuedConnection);
        }
    }

private:
    bool m_reported = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ReportingWidget window;
    window.setGeometry(16, 48, 640, 560);
    window.show();
    return app.exec();
}
