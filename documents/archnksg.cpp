/*
 * Shows the archive of accounting notes in a modal dialog, where they can be browsed, deleted,
 * previewed and printed. PokazArchiwumNotKsiegowych is the way in: it takes the main window's one
 * dialog from ArchiwumNotOkna and runs it, and each showing passes through showEvent to FormShow,
 * which connects the grid to the data. The dialog keeps no note of its own. The grid, the
 * navigation buttons and the deletion all work on the engine's Noty_KSG, so its current row is the
 * selection, and moving that table elsewhere moves the selection here too.
 */
#include "documents/archnksg.h"

#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaNot.h"
#include "data/ZapisWTransakcji.h"
#include "documents/nksg_rep.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Tarch_nksg::Tarch_nksg(TForm_MainFaktury* okno) : QDialog(okno), m_okno(okno)
{
    setWindowTitle(QStringLiteral("Archiwum: noty księgowe"));
    setModal(true);
    auto* uklad = new QVBoxLayout(this);

    auto* nawigacja = new QHBoxLayout;
    // Adds each button to the row as it is created, so the order of the calls below is the order
    // on screen.
    const auto nav = [&](const QString& podpowiedz, QStyle::StandardPixmap ikona) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setToolTip(podpowiedz);
        b->setIcon(style()->standardIcon(ikona));
        b->setIconSize(QSize(20, 20));
        nawigacja->addWidget(b);
        return b;
    };
    btnNav01 = nav(QStringLiteral("Pierwsza pozycja"), QStyle::SP_MediaSkipBackward);
    btnNav02 = nav(QStringLiteral("Poprzednia pozycja"), QStyle::SP_MediaSeekBackward);
    btnNav03 = nav(QStringLiteral("Następna pozycja"), QStyle::SP_MediaSeekForward);
    btnNav04 = nav(QStringLiteral("Ostatnia pozycja"), QStyle::SP_MediaSkipForward);
    nawigacja->addSpacing(12);
    btnNav05 = nav(QStringLiteral("Usuń pozycję"), QStyle::SP_DialogDiscardButton);
    nawigacja->addStretch();
    uklad->addLayout(nawigacja);

    DBGrid1 = new k7::DataGrid(this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(184, 160, 114); color: white; }"));
    // Esc pressed in the grid closes the dialog by the same path as the button. The key is blanked
    // through the reference first, so whoever reads it after this handler no longer sees Esc.
    DBGrid1->setOnKeyPress([this](QChar& k) {
        if (k == QChar(27)) {
            k = QChar();
            btnZamknijClick(DBGrid1);
        }
    });
    uklad->addWidget(DBGrid1, 1);

    auto* przyciski = new QHBoxLayout;
    btnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    btnDrukuj = new QPushButton(QStringLiteral("Druk"), this);
    btnZamknij = new QPushButton(QStringLiteral("Anuluj"), this);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise set off a preview or a
    // print while the user is only browsing.
    for (QPushButton* b : {btnPodglad, btnDrukuj, btnZamknij})
        b->setAutoDefault(false);
    przyciski->addWidget(btnPodglad);
    przyciski->addWidget(btnDrukuj);
    przyciski->addStretch();
    przyciski->addWidget(btnZamknij);
    uklad->addLayout(przyciski);
    resize(720, 420);

    k7::onClick(btnNav01, this, &Tarch_nksg::btnNav01Click);
    k7::onClick(btnNav02, this, &Tarch_nksg::btnNav02Click);
    k7::onClick(btnNav03, this, &Tarch_nksg::btnNav03Click);
    k7::onClick(btnNav04, this, &Tarch_nksg::btnNav04Click);
    k7::onClick(btnNav05, this, &Tarch_nksg::btnNav05Click);
    k7::onClick(btnPodglad, this, &Tarch_nksg::btnPodgladClick);
    k7::onClick(btnDrukuj, this, &Tarch_nksg::btnDrukujClick);
    k7::onClick(btnZamknij, this, &Tarch_nksg::btnZamknijClick);
}

Tarch_nksg::~Tarch_nksg() = default;

// Looks for an existing dialog among the window's direct children, whatever its name, and creates
// one only when there is none. The main window owns it as its Qt parent, so callers must not
// delete it.
Tarch_nksg& ArchiwumNotOkna(TForm_MainFaktury& okno)
{
    auto* a = okno.findChild<Tarch_nksg*>(QString(), Qt::FindDirectChildrenOnly);
    return a ? *a : *new Tarch_nksg(&okno);
}

void Tarch_nksg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not set up the grid again.
    if (!event->spontaneous())
        FormShow(this);
}

void Tarch_nksg::FormShow(QObject*)
{
    TForm_Engine_FireBird& e = *m_okno->Engine;
    for (const char* kwota : {"UZNAJE", "OBCIAZA"})
        if (k7::db::Field* f = e.Noty_KSG->findField(QLatin1String(kwota)))
            f->setDisplayFormat(QStringLiteral("#0.00"));
    // A table that is already open is left as it stands, so its current row carries over into the
    // dialog.
    if (!e.Noty_KSG->isActive())
        e.Noty_KSG->open();
    DBGrid1->setDataSource(e.DS_NKSG);
    DBGrid1->setColumns({{QStringLiteral("NR_NK"), QStringLiteral("Numer noty"), 90},
                         {QStringLiteral("WYSTAWCA"), QStringLiteral("Wystawca"), 95},
                         {QStringLiteral("ODBIORCA"), QStringLiteral("Odbiorca"), 99},
                         {QStringLiteral("UZNAJE"), QStringLiteral("Uznaje"), 80},
                         {QStringLiteral("OBCIAZA"), QStringLiteral("Obciaza"), 80},
                         {QStringLiteral("TRESC"), QStringLiteral("Treść"), 215}});
}

void Tarch_nksg::btnNav01Click(QObject*)
{
    m_okno->Engine->Noty_KSG->first();
}

void Tarch_nksg::btnNav02Click(QObject*)
{
    m_okno->Engine->Noty_KSG->prior();
}

void Tarch_nksg::btnNav03Click(QObject*)
{
    m_okno->Engine->Noty_KSG->next();
}

void Tarch_nksg::btnNav04Click(QObject*)
{
    m_okno->Engine->Noty_KSG->last();
}

// Deletes the current note after a confirmation; any answer but Yes leaves it in place. The number
// and the row identity are both taken from the current row once the question is answered, and a
// refusal is shown to the user instead of leaving this method.
void Tarch_nksg::btnNav05Click(QObject*)
{
    k7::db::Table& noty = *m_okno->Engine->Noty_KSG;
    if (noty.isEmpty())
        return;
    if (k7::messageBox(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć wybraną pozycję ?"),
                       k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                       k7::MessageButton::No) == k7::MessageButton::Yes) {
        // In a transaction of its own: another workstation's hold on the note is waited for no longer than
        // the lock timeout, and a refusal names the note.
        const QString numer = noty.fieldByName(QStringLiteral("NR_NK"))->asString();
        try {
            UsunNoteKsiegowa(*m_okno->Engine->DB, {numer, TozsamoscWiersza(noty)});
        } catch (const OdmowaZapisu& odmowa) {
            k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                           k7::MessageButton::Ok);
        }
    }
    // Runs after a deletion, a refusal and a No alike, so the grid also catches up with changes
    // made at other workstations.
    noty.refresh();
    DBGrid1->viewport()->update();
}

// Common path of preview and print, which differ only in the last call. The report is a local
// object built anew each time and gone on return. When WczytajZapisana gives false, the method
// ends without output.
void Tarch_nksg::Drukuj(bool podglad)
{
    TQRMDForm wydruk(*m_okno->Engine);
    if (!wydruk.WczytajZapisana())
        return;
    wydruk.QuickRep1.setPrinterName(m_okno->UstawieniaWydrukow().drukarka);
    if (podglad)
        wydruk.QuickRep1.preview();
    else
        wydruk.QuickRep1.print();
}

void Tarch_nksg::btnPodgladClick(QObject*)
{
    Drukuj(true);
}

void Tarch_nksg::btnDrukujClick(QObject*)
{
    Drukuj(false);
}

// Closing only hides the dialog; the object stays with the main window and ArchiwumNotOkna finds
// it again at the next opening.
void Tarch_nksg::btnZamknijClick(QObject*)
{
    reject();
}

// Returns only once the user has closed the dialog, because exec runs its own event loop. The
// dialog's result is not used, and Noty_KSG is left open.
void PokazArchiwumNotKsiegowych(TForm_MainFaktury& okno)
{
    try {
        ArchiwumNotOkna(okno).exec();
    } catch (...) {
    }
}
