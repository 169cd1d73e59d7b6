// The window benchmark's peer: a bare Qt window of the program's size, an
// empty widget that fills its background, driven and measured exactly as
// the program's window is (same driver, same input, same clocks, a process
// of its own). It does the least a window can do for each input: a press
// (a pressed look), a click's release, a wheel notch or a key redraws its
// whole area (a program's change redraws its page); the pointer's moves
// draw nothing; a click on the place of the program's results button
// fetches the same results from the same server with Qt's network access
// and redraws once the last byte is in; a mail link handed to it shows its
// text, decoded, in a dialog that scrolls (Qt's plain text view, which lays
// out only what it shows) with Open and Cancel, until Escape. It takes the
// same arguments as bench_window.

#include "Driver.h"
#include "ResultsServer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// Where the program's controls would be: apart from each other, within the
// window at every size the benchmark gives it.
QPoint placeOf(windowbench::Subject::Spot spot, int page)
{
    using Spot = windowbench::Subject::Spot;
    switch (spot) {
    case Spot::PageButton: return QPoint(60 + 100 * page, 24);
    case Spot::CalendarTable: return QPoint(640, 450);
    case Spot::LanguageButton: return QPoint(300, 300);
    case Spot::UpdateButton: return QPoint(900, 24);
    case Spot::SearchField: return QPoint(1100, 90);
    case Spot::CalendarOrder: return QPoint(100 + 100 * page, 90);
    case Spot::NextMatch: return QPoint(700, 90);
    case Spot::DetailTab: return QPoint(100 + 100 * page, 160);
    case Spot::TimeZoneSwitch: return QPoint(300, 400);
    case Spot::MenuTitle: return QPoint(20 + 40 * page, 8);
    case Spot::CalendarRow: return QPoint(640, 300);
    case Spot::GroupTeam: return QPoint(640, 340);
    case Spot::BracketMatch: return QPoint(640, 380);
    case Spot::MatchesMenu: return QPoint(800, 90);
    case Spot::SoundButton: return QPoint(100 + 60 * page, 240);
    case Spot::OptionSwitch: return QPoint(300, 460 + 40 * page);
    case Spot::ProxyField: return QPoint(700, 460 + 40 * page);
    case Spot::ResetButton: return QPoint(300, 600);
    case Spot::Inert: return QPoint(640, 860);
    }
    return {};
}

class BareWindow : public QWidget {
public:
    explicit BareWindow(QString server)
        : m_server(std::move(server))
    {
        setAutoFillBackground(true);
    }

protected:
    // A press shows (a pressed look), the release acts.
    void mousePressEvent(QMouseEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPoint resultsButton = placeOf(windowbench::Subject::Spot::UpdateButton, 0);
        if ((event->position().toPoint() - resultsButton).manhattanLength() < 4)
            fetch();
        update();
    }
    void wheelEvent(QWheelEvent*) override { update(); }
    void keyPressEvent(QKeyEvent*) override { update(); }

private:
    void fetch()
    {
        QNetworkReply* reply = m_network.get(QNetworkRequest(QUrl(m_server + QStringLiteral("/results"))));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            m_received = reply->readAll();
            reply->deleteLater();
            update();
        });
    }

    QString m_server;
    QNetworkAccessManager m_network;
    QByteArray m_received;
};

class BarePeer : public windowbench::Subject {
public:
    BareWindow* bare = nullptr;

    QWidget* window() override { return bare; }
    void setContentSize(QSize size) override { bare->resize(size); }
    QPoint spot(Spot spot, int page) override { return placeOf(spot, page); }
    void quit() override { QCoreApplication::quit(); }

    void openMailLink(const QString& link) override
    {
        QDialog question(bare);
        auto* layout = new QVBoxLayout(&question);
        auto* text = new QPlainTextEdit(QUrl::fromPercentEncoding(link.toUtf8()), &question);
        text->setReadOnly(true);
        layout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &question);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &question, &QDialog::reject);
        layout->addWidget(buttons);
        question.exec();
    }
};

} // namespace

int main(int argc, char** argv)
{
    windowbench::Options options;
    if (!windowbench::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_window_peer [--samples N] [--out FILE] [--only NAME,...] [--size WxH]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A run-time folder of its own, as the program's run has.
    char runtime[] = "/tmp/bench-window-peer-XXXXXX";
    const bool madeRuntime = ::mkdtemp(runtime) != nullptr;
    if (madeRuntime)
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);

    BarePeer peer;
    windowbench::Driver driver(peer, "bare window", options);
    windowbench::ResultsServer server(windowbench::tournamentDownloads(), driver.cpu());
    driver.start(&server);
    int status = 1;
    {
        int appArgc = 1;
        char name[] = "bench_window_peer";
        char* appArgv[] = {name, nullptr};
        QApplication app(appArgc, appArgv);
        BareWindow window(QString::fromStdString(server.base()));
        peer.bare = &window;
        window.setGeometry(40, 40, options.contentSize.width(), options.contentSize.height());
        window.show();
        status = app.exec();
        peer.bare = nullptr;
    }
    driver.join();
    if (madeRuntime)
        ::rmdir(runtime);
    return status == 0 && driver.succeeded() ? 0 : 1;
}
