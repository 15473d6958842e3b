#include "shell/OknoAktualizacji.h"

#include "platform/settings/IniFile.h"
#include "platform/widgets/Gauge.h"
#include "shell/MainFaktury.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

TOknoAktualizacji::TOknoAktualizacji(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("OknoAktualizacji"));
    setWindowTitle(QStringLiteral("Aktualizacja bazy danych"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(8);
    lblOpis = new QLabel(QStringLiteral("Trwa aktualizacja bazy danych do wersji %1.\n"
                                        "Proszę czekać: program uruchomi się po jej zakończeniu.")
                             .arg(AktualnaWersjaBazy),
                         this);
    lblKrok = new QLabel(this);
    lblKrok->setMinimumHeight(fontMetrics().height());
    ProgressBar = new k7::Gauge(this);
    ProgressBar->setKind(k7::Gauge::Kind::HorizontalBar);
    ProgressBar->setForeColor(QColor(132, 170, 222));
    ProgressBar->setMinimumHeight(fontMetrics().height() + 6);
    // Empty until the renewal reports: the window keeps its size throughout.
    lblOdnowione = new QLabel(this);
    lblOdnowione->setMinimumHeight(fontMetrics().height());
    for (QWidget* w : std::initializer_list<QWidget*>{lblOpis, lblKrok, ProgressBar, lblOdnowione})
        v->addWidget(w);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 62);
    setFixedSize(sizeHint().expandedTo(minimumSize()));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TOknoAktualizacji::Pokaz(const PostepAktualizacji& p)
{
    const int wszystkie = std::max(1, AktualnaWersjaBazy - p.poczatek);
    const int numer = std::clamp(p.wersja - p.poczatek + 1, 1, wszystkie);
    lblKrok->setText(
        p.krok.isEmpty()
            ? QStringLiteral("Przygotowanie aktualizacji (wersja bazy danych: %1)").arg(p.poczatek)
            : QStringLiteral("Krok %1 z %2: z wersji %3 do %4")
                  .arg(numer)
                  .arg(wszystkie)
                  .arg(p.wersja)
                  .arg(std::min(p.wersja + 1, AktualnaWersjaBazy)));
    ProgressBar->setMinValue(0);
    ProgressBar->setMaxValue(wszystkie);
    ProgressBar->setProgress(p.krok.isEmpty() ? 0 : numer - 1);
    // The count of the step at work: each step that renews documents counts its own.
    lblOdnowione->setText(p.odnowione >= 0 ? QStringLiteral("Odnowione dokumenty: %1").arg(p.odnowione)
                                           : QString());
    const bool pierwszy = !isVisible();
    if (pierwszy) {
        show();
        raise();
    }
    // A renewal reports after every chain: the screen is repainted a few times a second, not at each.
    if (!pierwszy && p.odnowione >= 0 && m_odswiezenie.isValid() && m_odswiezenie.elapsed() < 100)
        return;
    m_odswiezenie.start();
    // What the window system asks (mapping, exposing, painting): no click reaches a window, and no
    // termination signal closes the program, in the middle of the pass.
    const auto zdarzenia = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    };
    zdarzenia();
    if (pierwszy) {
        // The window system maps a new window a moment later: until it is exposed nothing drawn reaches
        // the screen, and the pass then holds the event loop for the copy and the first step. So the
        // window is drawn once it is exposed, before the pass goes on.
        QElapsedTimer czekanie;
        czekanie.start();
        while (windowHandle() && !windowHandle()->isExposed() && czekanie.elapsed() < 2000) {
            zdarzenia();
            QThread::msleep(5);
        }
        zdarzenia();
    }
    repaint();
}

void TOknoAktualizacji::closeEvent(QCloseEvent* e)
{
    e->ignore();
}

std::unique_ptr<TOknoAktualizacji> ZapowiedzAktualizacji(bool trybSerwera)
{
    const k7::IniFile ustawienia(TForm_MainFaktury::PlikUstawien());
    const int wersja =
        ustawienia.readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), AktualnaWersjaBazy);
    if (wersja >= AktualnaWersjaBazy ||
        (trybSerwera &&
         !ustawienia.readBool(QStringLiteral("Connection"), QStringLiteral("AutoConnect"), true)))
        return nullptr;
    auto okno = std::make_unique<TOknoAktualizacji>();
    okno->Pokaz({wersja, wersja, QString(), -1});
    return okno;
}

PostepAktualizacjiWOknie::PostepAktualizacjiWOknie(std::unique_ptr<TOknoAktualizacji> zapowiedz)
    : m_zapowiedz(std::move(zapowiedz))
{
    UstawPostepAktualizacji([this](const PostepAktualizacji& p) {
        if (!m_okno)
            m_okno = m_zapowiedz ? std::move(m_zapowiedz) : std::make_unique<TOknoAktualizacji>();
        m_okno->Pokaz(p);
    });
}

// A pass with nothing to do took no window: the announced one goes with it.
PostepAktualizacjiWOknie::~PostepAktualizacjiWOknie()
{
    UstawPostepAktualizacji({});
}
