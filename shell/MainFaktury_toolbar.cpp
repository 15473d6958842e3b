// Toolbar commands and links of the main window.

#include "common/Util.h"
#include "platform/system/Launcher.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "shell/About.h"
#include "shell/MainFaktury.h"
#include "shell/Notes.h"
#include "shell/WyliczIlosc.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Runs a function when the watched widget is clicked (labels have no click signal).
class Klikniecie : public QObject
{
public:
    Klikniecie(QObject* parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}

protected:
    // Acts on the release of the left button, and passes the event on afterwards through the base
    // class, whose filter does not swallow it, so the label still handles the mouse as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first because the cast on the next line is valid only for a mouse
        // event; the && keeps it from running for paint, enter or other events.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_f();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_f;
};

} // namespace

void TForm_MainFaktury::PolaczZdarzeniaPaska()
{
    using M = TForm_MainFaktury;
    k7::onClick(SpeedButton10, this, &M::btnPomocClick);
    k7::onClick(SpeedButton11, this, &M::btnAboutClick);
    k7::onClick(SpeedButton12, this, &M::btnKalendarzClick);
    k7::onClick(SpeedButton13, this, &M::btnCaclClick);
    k7::onClick(btnfacebook, this, &M::btnfacebookClick);
    k7::onClick(btnweb, this, &M::btnwebClick);
    Image1->setCursor(Qt::PointingHandCursor);
    // The label is the parent of its own filter, so both are destroyed together and the captured
    // window pointer is not used after the label is gone. The pointing hand is the only sign that
    // the label can be clicked.
    Image1->installEventFilter(new Klikniecie(Image1, [this] { Image1Click(Image1); }));
}

void TForm_MainFaktury::btnPomocClick(QObject*)
{
    const QString instrukcja = KatalogProgramu() + QStringLiteral("Instrukcja/instrukcja.html");
    // Stays false both when the launcher reports failure and when it throws, so either case ends
    // in the same message with the path.
    bool otwarta = false;
    try {
        otwarta = k7::Launcher::instance().openFile(instrukcja);
    } catch (...) {
    }
    // A desktop without a browser for local pages opens nothing: the user is told where to find the page.
    if (!otwarta)
        k7::messageBox(QStringLiteral("Pomoc"),
                       QStringLiteral("Nie udało się otworzyć instrukcji. Instrukcja programu znajduje się w "
                                      "pliku:\n") +
                           QDir::toNativeSeparators(instrukcja),
                       k7::MessageIcon::Information, k7::MessageButton::Ok);
}

void TForm_MainFaktury::btnAboutClick(QObject*)
{
    // A local object: exec() blocks until the dialog is closed, then it is destroyed, so each
    // opening starts afresh, unlike the notes and calculator windows.
    TDlg_About dlg(this);
    dlg.exec();
}

void TForm_MainFaktury::btnKalendarzClick(QObject*)
{
    try {
        // Built on the first click and reused later; the main window is its parent and deletes it.
        // The Engine pointer is the one held at that first click, as later clicks do not pass it
        // again.
        if (!m_notes)
            m_notes = new TForm_Notes(Engine, this);
        m_notes->exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::btnCaclClick(QObject*)
{
    try {
        // The same build-once pattern: a constructor that throws leaves the member null, so the
        // next click tries again.
        if (!m_kalkulator)
            m_kalkulator = new TDlg_WyliczIlosc(this);
        m_kalkulator->exec();
    } catch (...) {
    }
}

void TForm_MainFaktury::Image1Click(QObject*)
{
    k7::Launcher::instance().openUrl(QUrl(QString::fromLatin1(AdresWww)));
}

void TForm_MainFaktury::btnfacebookClick(QObject*)
{
    k7::Launcher::instance().openUrl(QUrl(QString::fromLatin1(AdresSpolecznosci)));
}

void TForm_MainFaktury::btnwebClick(QObject*)
{
    k7::Launcher::instance().openUrl(QUrl(QString::fromLatin1(AdresSerwisuFaktur)));
}
