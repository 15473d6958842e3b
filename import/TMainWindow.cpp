#include "import/TMainWindow.h"

#include "common/Util.h"
#include "data/ZmianyZapisanych.h"
#include "import/PrzebiegImportu.h"
#include "import/TfrMain.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Launcher.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QColor Tlo(231, 229, 225);
const QColor Przycisk(208, 192, 164);
const QColor PrzyciskPodswietlony(184, 160, 114);

QLabel* Etykieta(const QString& tekst, QWidget* parent)
{
    auto* l = new QLabel(tekst, parent);
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

} // namespace

TPanelPrzycisk::TPanelPrzycisk(const QString& tekst, QWidget* parent) : QLabel(tekst, parent)
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    podswietl(false);
}

void TPanelPrzycisk::podswietl(bool on)
{
    if (on == m_podswietlony)
        return;
    m_podswietlony = on;
    setStyleSheet(
        QStringLiteral("TPanelPrzycisk { color: white; background: %1; border: 1px solid #8a7a5c; }")
            .arg((on ? PrzyciskPodswietlony : Przycisk).name()));
}

void TPanelPrzycisk::mouseMoveEvent(QMouseEvent* e)
{
    if (auto* okno = qobject_cast<TMainWindow*>(window())) {
        for (TPanelPrzycisk* p : {okno->Panel4, okno->Panel1, okno->Panel2, okno->SpeedButton2})
            if (p)
                p->podswietl(p == this);
    } else {
        podswietl(true);
    }
    QLabel::mouseMoveEvent(e);
}

void TPanelPrzycisk::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

TMainWindow::TMainWindow(const QStringList& argumenty, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      KatalogProgramu(::KatalogProgramu()), m_argumenty(argumenty)
{
    setWindowTitle(QStringLiteral("Kalvento"));
    setFixedSize(240, 323);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Tlo);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 12, 6, 10);
    v->setSpacing(4);
    QLabel* tytul = Etykieta(QStringLiteral(" Import danych "), this);
    QFont f = tytul->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    tytul->setFont(f);
    v->addWidget(tytul);
    v->addSpacing(4);
    v->addWidget(Etykieta(QStringLiteral("Proszę wybrać odpowiednią wersję."), this));
    v->addWidget(Etykieta(QStringLiteral("Następnie wskazać odpowiedni plik "), this));
    v->addWidget(Etykieta(QStringLiteral("z zarchiwizowanymi danymi "), this));
    v->addSpacing(8);
    auto panel = [&](const QString& tekst, int wysokosc) {
        auto* p = new TPanelPrzycisk(tekst, this);
        p->setFixedHeight(wysokosc);
        p->setContentsMargins(0, 0, 0, 0);
        v->addWidget(p);
        return p;
    };
    Panel4 = panel(QStringLiteral("Przywróć dane z Kalvento 7"), 32);
    Panel1 = panel(QStringLiteral("Przywróć dane z Kalvento 6"), 32);
    Panel2 = panel(QStringLiteral("Przywróć dane z Kalvento 1-5"), 32);
    v->addSpacing(6);
    SpeedButton2 = new TPanelPrzycisk(QStringLiteral("Anuluj"), this);
    SpeedButton2->setFixedSize(90, 26);
    v->addWidget(SpeedButton2, 0, Qt::AlignHCenter);
    v->addStretch();
    v->addWidget(Etykieta(QStringLiteral("W razie problemów zapraszamy"), this));
    v->addWidget(Etykieta(QStringLiteral("do działu FAQ na naszej stronie"), this));

    connect(Panel4, &TPanelPrzycisk::clicked, this, [this] { Panel4Click(Panel4); });
    connect(Panel1, &TPanelPrzycisk::clicked, this, [this] { Panel1Click(Panel1); });
    connect(Panel2, &TPanelPrzycisk::clicked, this, [this] { Panel2Click(Panel2); });
    connect(SpeedButton2, &TPanelPrzycisk::clicked, this, [this] { SpeedButton2Click(SpeedButton2); });

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TMainWindow::mouseMoveEvent(QMouseEvent* e)
{
    for (TPanelPrzycisk* p : {Panel4, Panel1, Panel2, SpeedButton2})
        p->podswietl(false);
    QWidget::mouseMoveEvent(e);
}

void TMainWindow::Panel4Click(QObject*)
{
    przywroc(TWersjaArchiwum::V7);
}

void TMainWindow::Panel1Click(QObject*)
{
    przywroc(TWersjaArchiwum::V6);
}

void TMainWindow::Panel2Click(QObject*)
{
    {
        TfrMain dialog(this);
        dialog.exec();
    }
    zakoncz();
}

void TMainWindow::SpeedButton2Click(QObject*)
{
    close();
}

void TMainWindow::zakoncz()
{
    Zakonczony = true;
    close();
}

namespace {

// Where the main program writes its archives: the archive folder of its settings (a stored Windows path
// with its backslashes read as folders), else the folder its archiving offers when none is set.
QString FolderArchiwow(const QString& katalogProgramu)
{
    QString folder;
    try {
        folder = k7::IniFile(QDir(katalogProgramu).filePath(QStringLiteral("Kalvento7.ini")))
                     .readString(QStringLiteral("Admin"), QStringLiteral("sciezka"), QString());
    } catch (const std::exception&) {
    }
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return KatalogDokumentow();
}

} // namespace

void TMainWindow::przywroc(TWersjaArchiwum wersja)
{
    const QString archiwum = k7::MessageService::instance().openFileName(
        QString(), FolderArchiwow(KatalogProgramu), QStringLiteral("Archiwum ZIP (*.zip)"));
    if (archiwum.isEmpty())
        return;
    // Replacing the data cannot be undone: Enter alone must not do it.
    if (k7::messageBox(QStringLiteral("Zapytanie"),
                       QStringLiteral("Czy zastąpić aktualne dane, danymi z archiwum?"),
                       k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    // The database is not replaced under the main program's feet.
    TBlokadaProgramu blokada(KatalogProgramu);
    if (!blokada.wolna()) {
        k7::messageBox(QStringLiteral("Uwaga!"), KomunikatProgramUruchomiony(), k7::MessageIcon::Warning,
                       k7::MessageButton::Ok);
        return;
    }
    QString blad;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = PrzywrocArchiwum(archiwum, wersja, KatalogProgramu, &blad);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        k7::messageBox(
            QStringLiteral("Info"),
            QStringLiteral("Baza danych nie została skopiowana. Proszę zajrzeć do działu FAQ na naszej "
                           "stronie.\n") +
                blad,
            k7::MessageIcon::Information, k7::MessageButton::Ok);
        return;
    }
    // The restored file may come from an older schema: the next start runs the whole upgrade chain, and
    // compares with what this file states, not with what an upgrade of the replaced one cut short kept.
    QFile::remove(PlikKwotPrzed(SciezkaBazy(KatalogProgramu)));
    try {
        k7::IniFile(QDir(KatalogProgramu).filePath(QStringLiteral("Kalvento7.ini")))
            .writeString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QStringLiteral("0"));
    } catch (const std::exception& e) {
        k7::showException(e);
    }
    blokada.zwolnij();
    k7::messageBox(QStringLiteral("Info"),
                   QStringLiteral("Baza danych została skopiowana.\n") +
                       (m_argumenty.size() < 2
                            ? QStringLiteral("Proszę uruchomić program Kalvento.")
                            : QStringLiteral("Program Kalvento zostanie teraz uruchomiony.")),
                   k7::MessageIcon::Information, k7::MessageButton::Ok);
    UruchomProgram();
    zakoncz();
}

void TMainWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // The main program ended itself for this tool: it comes back however the tool is left, "Anuluj" and
    // the close button included, not only after a restore.
    UruchomProgram();
}

void TMainWindow::UruchomProgram()
{
    if (m_programUruchomiony || m_argumenty.size() < 2 || m_argumenty[0].toLower() != QLatin1String("-fe"))
        return;
    m_programUruchomiony = true;
    // The path keeps its capitals: names on this system tell them apart.
    const QString sciezka = m_argumenty[1];
    close();
    const QFileInfo fi(sciezka);
    if (fi.isFile() && fi.isExecutable())
        k7::Launcher::instance().startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
    else
        k7::Launcher::instance().openFile(sciezka);
}
