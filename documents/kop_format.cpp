/*
 * Lets the user pick an envelope format and the logo option, then previews or prints envelopes.
 * Both actions take the same path: open the seller table if it is closed, place the engine's
 * seller and contractor tables on the right rows, build the printout for the checked radio button,
 * fill it and hand it to the report. The rows are state shared through the engine, and
 * WypelnijKoperte gets no idents, so UstawStrony has to succeed before each filling. The logo
 * choice lives in the settings file between dialogs: FormCreate reads it and done writes it back
 * once.
 */
#include "documents/kop_format.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "documents/Koperta.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IListyDokumentow.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The expanding width lets buttons made here share a row's whole width; the parent passed in owns
// and frees the button.
QToolButton* przycisk(const QString& napis, QWidget* rodzic)
{
    auto* b = new QToolButton(rodzic);
    b->setText(napis);
    b->setAutoRaise(true);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

Tkoperty_form::Tkoperty_form(TForm_MainFaktury* okno) : QDialog(okno), m_okno(okno)
{
    setWindowTitle(QStringLiteral("Drukuj koperty"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    GroupBox1 = new QGroupBox(QStringLiteral(" Format koperty "), this);
    QFont pogrubiona = GroupBox1->font();
    pogrubiona.setBold(true);
    GroupBox1->setFont(pogrubiona);
    auto* formaty = new QVBoxLayout(GroupBox1);
    formaty->setSpacing(2);
    RadioButton1 = new QRadioButton(QStringLiteral("C6 (114x162mm)"), GroupBox1);
    RadioButton2 = new QRadioButton(QStringLiteral("DL (110x220mm)"), GroupBox1);
    RadioButton3 = new QRadioButton(QStringLiteral("C5 (162x229mm)"), GroupBox1);
    RadioButton4 = new QRadioButton(QStringLiteral("C5 (229x162mm)"), GroupBox1);
    QFont zwykla = font();
    zwykla.setBold(false); // not the group's bold caption
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        r->setFont(zwykla);
        formaty->addWidget(r);
    }
    // Radio buttons with one parent exclude each other, so after this line exactly one of the four
    // stays checked. UtworzWydruk relies on that when it treats "none of the first three" as the
    // fourth.
    RadioButton1->setChecked(true);
    uklad->addWidget(GroupBox1);

    chkLogo = new QCheckBox(QStringLiteral("Drukuj logo sprzedawcy na kopertach"), this);
    uklad->addWidget(chkLogo);

    auto* przyciski = new QHBoxLayout;
    SpeedButton1 = przycisk(QStringLiteral("drukuj"), this);
    SpeedButton2 = przycisk(QStringLiteral("podgląd"), this);
    sbAnuluj = przycisk(QStringLiteral("anuluj"), this);
    przyciski->addWidget(SpeedButton1);
    przyciski->addWidget(SpeedButton2);
    przyciski->addWidget(sbAnuluj);
    uklad->addLayout(przyciski);
    setMinimumWidth(233);

    k7::onClick(SpeedButton1, this, &Tkoperty_form::SpeedButton1Click);
    k7::onClick(SpeedButton2, this, &Tkoperty_form::SpeedButton2Click);
    k7::onClick(sbAnuluj, this, &Tkoperty_form::sbAnulujClick);

    // Must come last: it sets chkLogo, which has to exist by then.
    FormCreate(this);
}

Tkoperty_form::~Tkoperty_form() = default;

void Tkoperty_form::FormCreate(QObject*)
{
    // Settings that cannot be read must not keep the dialog from opening; the logo is then off,
    // the same as for a missing entry.
    try {
        chkLogo->setChecked(
            k7::IniFile(PlikUstawien()).readBool(QStringLiteral("Koperty"), QStringLiteral("logo"), false));
    } catch (...) {
        chkLogo->setChecked(false);
    }
}

void Tkoperty_form::FormClose(QObject*)
{
    // A failed write costs no more than the remembered choice, so closing goes on without a
    // message.
    try {
        k7::IniFile(PlikUstawien())
            .writeBool(QStringLiteral("Koperty"), QStringLiteral("logo"), chkLogo->isChecked());
    } catch (...) {
    }
}

void Tkoperty_form::done(int r)
{
    // accept and reject both end in done; the flag keeps a repeated call from writing the setting
    // again.
    if (!m_zamkniety) {
        m_zamkniety = true;
        FormClose(this);
    }
    QDialog::done(r);
}

void Tkoperty_form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The caller owns the result. Class numbers run one behind the button numbers: RadioButton1 gives
// TQR_Koperta, RadioButton3 gives TQR_Koperta2, and the final return serves RadioButton4.
std::unique_ptr<TQR_Koperta> Tkoperty_form::UtworzWydruk() const
{
    TForm_Engine_FireBird& e = *m_okno->Engine;
    if (RadioButton1->isChecked())
        return std::make_unique<TQR_Koperta>(e);
    if (RadioButton2->isChecked())
        return std::make_unique<TQR_Koperta1>(e);
    if (RadioButton3->isChecked())
        return std::make_unique<TQR_Koperta2>(e);
    return std::make_unique<TQR_Koperta3>(e);
}

void Tkoperty_form::OstrzezZaDlugimAdresem(const TQR_Koperta& koperta)
{
    // An empty text means there is nothing to warn about. The message has just an Ok button, so
    // the envelope is printed after it in either case.
    const QString t = koperta.OstrzezenieAdresu();
    if (!t.isEmpty())
        k7::messageBox(QStringLiteral("Uwaga"), t, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

bool Tkoperty_form::UstawStrony(const QString& sprzedawca, const QString& kontrahent)
{
    // Exact idents only: a prefix would address "Nowak" from the row of "Nowak2".
    TForm_Engine_FireBird& e = *m_okno->Engine;
    // Returns false so that a failed lookup can show its message and leave UstawStrony in one
    // statement.
    const auto uwaga = [](const QString& t) {
        k7::messageBox(QStringLiteral("Uwaga"), t, k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    };
    if (!e.Sprzedawcy->locate(QStringLiteral("IDENT"), sprzedawca))
        return uwaga(QStringLiteral("Nie znaleziono sprzedawcy %1.").arg(sprzedawca));
    if (!e.Kontrahenci->locate(QStringLiteral("IDENT"), kontrahent))
        return uwaga(QStringLiteral("Nie znaleziono kontrahenta %1.").arg(kontrahent));
    return true;
}

void Tkoperty_form::SpeedButton2Click(QObject*)
{
    TForm_Engine_FireBird& e = *m_okno->Engine;
    if (!e.Sprzedawcy->isActive())
        e.Sprzedawcy->open();
    // The preview uses the parties of the edited document even in list mode. It does not close the
    // dialog, so printing can follow.
    if (!UstawStrony(m_okno->Uslugi().edytor->Sprzedawca(), m_okno->Uslugi().edytor->Kontrahent()))
        return;
    std::unique_ptr<TQR_Koperta> wydruk = UtworzWydruk();
    wydruk->WypelnijKoperte(chkLogo->isChecked(), m_okno->Uslugi().edytor->Naglowek().numer);
    wydruk->QuickRep1.setPrinterName(m_okno->UstawieniaWydrukow().drukarka);
    wydruk->QuickRep1.preview();
}

void Tkoperty_form::SpeedButton1Click(QObject*)
{
    TForm_Engine_FireBird& e = *m_okno->Engine;
    if (!e.Sprzedawcy->isActive())
        e.Sprzedawcy->open();
    // One printout serves the whole run: in list mode each pass refills and prints this same
    // object, so the format cannot change between envelopes.
    std::unique_ptr<TQR_Koperta> wydruk = UtworzWydruk();
    wydruk->QuickRep1.setPrinterName(m_okno->UstawieniaWydrukow().drukarka);
    const bool logo = chkLogo->isChecked();

    if (jedna_koperta) {
        // A missing party returns before accept, which leaves the dialog open for another try.
        if (!UstawStrony(m_okno->Uslugi().edytor->Sprzedawca(), m_okno->Uslugi().edytor->Kontrahent()))
            return;
        wydruk->WypelnijKoperte(logo, m_okno->Uslugi().edytor->Naglowek().numer);
        OstrzezZaDlugimAdresem(*wydruk);
        wydruk->QuickRep1.print();
    } else {
        QStringList numery = numery_faktur;
        // Numbers given by the caller win; ilosc_kopert counts only when there are none.
        if (numery.isEmpty())
            numery = m_okno->Uslugi().listy->NumeryZaznaczonychFaktur(ilosc_kopert);
        for (const QString& numer : numery) {
            // An unknown number is passed over without a message, while a missing party has been
            // reported by UstawStrony. Either way the loop goes on: with the second of three
            // numbers unknown, the first and third are still printed.
            if (!e.Faktury->locate(QStringLiteral("NR_FAKTURY"), numer))
                continue;
            if (!UstawStrony(e.Faktury->fieldByName(QStringLiteral("ID_SPRZEDAWCY"))->asString(),
                             e.Faktury->fieldByName(QStringLiteral("ID_KONTRAHENTA"))->asString()))
                continue;
            // Each job carries the number of the invoice it is for, so a queue can be told apart.
            wydruk->WypelnijKoperte(logo, numer);
            OstrzezZaDlugimAdresem(*wydruk);
            wydruk->QuickRep1.print();
        }
    }
    accept();
}

void Tkoperty_form::sbAnulujClick(QObject*)
{
    reject();
}
