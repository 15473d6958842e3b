/*
 * Collects a period and one or two parties, then builds and previews a VAT register of sales or
 * purchases. The list number set by the opener decides the kind: 5 means purchases, which swaps
 * captions and messages and passes 1 instead of 0 to the report. Each show refills the party
 * combos through the callbacks in m_ustawienia. The register button runs Sprawdz first, then
 * Zaladuj, and previews only when the load returns true. The report object is made by the first
 * load and reused by later ones.
 */
#include "reports/Dlg_Rej_Sprzed.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "reports/QR_Rejestr.h"
#include "shell/Kontrolki.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

// The engine is kept by reference, so it must outlive the dialog. The settings are moved in and
// any of their callbacks may be empty; each is tested before it is called.
TDlg_Rej_Sprzed::TDlg_Rej_Sprzed(TForm_Engine_FireBird& engine, UstawieniaRejestru ustawienia, QWidget* owner)
    : QDialog(owner), m_engine(engine), m_ustawienia(std::move(ustawienia))
{
    setObjectName(QStringLiteral("Dlg_Rej_Sprzed"));
    setWindowTitle(QStringLiteral("Rejestr sprzedaży"));
    setModal(true);

    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    DTP_OdKiedy = new k7::DateEdit(this);
    DTP_DoKiedy = new k7::DateEdit(this);
    for (QDateEdit* d : {DTP_OdKiedy, DTP_DoKiedy}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setMinimumWidth(130);
    }
    chkSprzed = new QCheckBox(QStringLiteral("Sprzedawca"), this);
    chkSprzed->setChecked(true);
    CB_Sprzedawcy = new QComboBox(this);
    Kontr = new QCheckBox(QStringLiteral("Kontrahent"), this);
    CB_Kontrahenci = new QComboBox(this);
    for (QComboBox* c : {CB_Sprzedawcy, CB_Kontrahenci}) {
        // Editable, so a party can be typed as well as picked, and so that FormShow can blank the
        // text: setEditText needs the line edit.
        c->setEditable(true);
        c->setMinimumWidth(260);
    }
    g->addWidget(new QLabel(QStringLiteral("Od kiedy"), this), 0, 0);
    g->addWidget(DTP_OdKiedy, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Do kiedy"), this), 1, 0);
    g->addWidget(DTP_DoKiedy, 1, 1);
    g->addWidget(chkSprzed, 2, 0);
    g->addWidget(CB_Sprzedawcy, 2, 1);
    g->addWidget(Kontr, 3, 0);
    g->addWidget(CB_Kontrahenci, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("(Opcjonalnie)"), this), 4, 1);
    v->addLayout(g);
    auto* h = new QHBoxLayout;
    btnRejestr = new QPushButton(QStringLiteral("&rejestr"), this);
    btnZamknij = new QPushButton(QStringLiteral("&zamknij"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a date or
    // party field would then press one of them.
    btnRejestr->setAutoDefault(false);
    btnZamknij->setAutoDefault(false);
    h->addStretch(1);
    h->addWidget(btnRejestr);
    h->addWidget(btnZamknij);
    v->addLayout(h);
    // Keeps the window at its layout's size hint, so it follows the captions that FormShow swaps
    // and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(DTP_OdKiedy, &QDateEdit::dateChanged, this,
            k7::events::bind(DTP_OdKiedy, this, [this] { DTP_OdKiedyChange(); }));
    connect(DTP_DoKiedy, &QDateEdit::dateChanged, this,
            k7::events::bind(DTP_DoKiedy, this, [this] { DTP_DoKiedyChange(); }));
    k7::onClick(btnRejestr, this, [this] { btnRejestrClick(); });
    k7::onClick(btnZamknij, this, [this] { btnZamknijClick(); });
}

// Defined here because the header only forward-declares TQR_Rejestr, and unique_ptr needs the
// complete type to delete it.
TDlg_Rej_Sprzed::~TDlg_Rej_Sprzed() = default;

void TDlg_Rej_Sprzed::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Escape takes the same path as the close button instead of QDialog's reject(), so rejected() is
// not emitted.
void TDlg_Rej_Sprzed::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        btnZamknijClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TDlg_Rej_Sprzed::FormShow()
{
    // The caption names the register the button builds (the purchase register's report is "REJESTR ZAKUPÓW
    // VAT"). For purchases the own company is the buyer: the captions swap, the filtered columns do not.
    setWindowTitle(zakupy() ? QStringLiteral("Rejestr zakupów") : QStringLiteral("Rejestr sprzedaży"));
    chkSprzed->setText(zakupy() ? QStringLiteral("Kontrahent") : QStringLiteral("Sprzedawca"));
    Kontr->setText(zakupy() ? QStringLiteral("Sprzedawca") : QStringLiteral("Kontrahent"));
    if (m_ustawienia.wczytajSprzedawcow)
        m_ustawienia.wczytajSprzedawcow(CB_Sprzedawcy);
    if (m_ustawienia.wczytajKontrahentow)
        m_ustawienia.wczytajKontrahentow(CB_Kontrahenci);
    // Filling a combo can leave an entry selected; blanking makes the user choose, and Sprawdz
    // refuses an empty text under a ticked box.
    CB_Sprzedawcy->setEditText(QString());
    CB_Kontrahenci->setEditText(QString());
    // Has to follow the blanking above, which would wipe any text it puts in the combo.
    kontrolki::wybierzJedyny(CB_Sprzedawcy);
}

// Moving the start past the end drags the end along: with an end of 2024-03-01, a start of
// 2024-03-10 makes both 2024-03-10. If setDate then triggers the other handler, it finds equal
// dates and stops, so the two cannot loop.
void TDlg_Rej_Sprzed::DTP_OdKiedyChange()
{
    if (DTP_DoKiedy->date() < DTP_OdKiedy->date())
        DTP_DoKiedy->setDate(DTP_OdKiedy->date());
}

void TDlg_Rej_Sprzed::DTP_DoKiedyChange()
{
    if (DTP_DoKiedy->date() < DTP_OdKiedy->date())
        DTP_OdKiedy->setDate(DTP_DoKiedy->date());
}

void TDlg_Rej_Sprzed::btnZamknijClick()
{
    hide();
}

bool TDlg_Rej_Sprzed::Sprawdz()
{
    auto uwaga = [](const QString& tekst) {
        k7::messageBox(QStringLiteral("Uwaga !"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    };
    const QString wybierzSprzedawce = QStringLiteral("Wybierz sprzedawcę");
    const QString wybierzKontrahenta = QStringLiteral("Wybierz kontrahenta");
    // Typed text must be accepted before the dates are compared below. A refused start date ends
    // the check without looking at the end date.
    if (!k7::acceptTypedDate(DTP_OdKiedy) || !k7::acceptTypedDate(DTP_DoKiedy))
        return false;
    if (DTP_OdKiedy->date() > DTP_DoKiedy->date()) {
        uwaga(QStringLiteral("Niewłaściwe daty"));
        return false;
    }
    // The first combo is captioned as the contractor for purchases, so the message follows the
    // caption rather than the member's name.
    if (chkSprzed->isChecked() && CB_Sprzedawcy->currentText().isEmpty()) {
        uwaga(zakupy() ? wybierzKontrahenta : wybierzSprzedawce);
        return false;
    }
    if (Kontr->isChecked() && CB_Kontrahenci->currentText().isEmpty()) {
        uwaga(zakupy() ? wybierzSprzedawce : wybierzKontrahenta);
        return false;
    }
    // A register always has at least one of the two filters.
    return chkSprzed->isChecked() || Kontr->isChecked();
}

bool TDlg_Rej_Sprzed::Zaladuj()
{
    // Puts the engine's seller dataset on the row whose IDENT matches the combo, ignoring case.
    // With that dataset closed the step is skipped and the load still goes on.
    if (chkSprzed->isChecked() && m_engine.Sprzedawcy->isActive())
        m_engine.Sprzedawcy->locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText(),
                                    k7::db::LocateOptions(k7::db::LocateOption::CaseInsensitive));
    if (!QR_Rejestr)
        QR_Rejestr = std::make_unique<TQR_Rejestr>(m_engine);

    ParametryRejestru p;
    p.odKiedy = DTP_OdKiedy->date();
    p.doKiedy = DTP_DoKiedy->date();
    p.chkSprzed = chkSprzed->isChecked();
    p.sprzedawca = CB_Sprzedawcy->currentText();
    p.kontr = Kontr->isChecked();
    p.kontrahent = CB_Kontrahenci->currentText();
    // Asked at each load, so a changed setting counts the next time. An empty callback reads as
    // false; calling it would throw.
    p.uwzgledniajKorekty = m_ustawienia.uwzgledniajKorekty && m_ustawienia.uwzgledniajKorekty();
    // A load that failed was reported; a report over closed queries is not shown.
    return QR_Rejestr->wczytaj(zakupy() ? 1 : 0, p);
}

void TDlg_Rej_Sprzed::btnRejestrClick()
{
    if (!Sprawdz())
        return;
    if (m_ustawienia.podgladOtwarty)
        m_ustawienia.podgladOtwarty(true);
    // Catching everything here lets control reach the lowering of the preview flag below; an
    // escaping exception would leave it raised.
    try {
        // The page sums are ready after the load and every footer fills its own page: one generation,
        // the preview's, is enough.
        if (Zaladuj())
            QR_Rejestr->QuickRep1.preview();
    } catch (...) {
        // Failures of loading, preparing or previewing end the action; the dialog stays open.
    }
    if (m_ustawienia.podgladOtwarty)
        m_ustawienia.podgladOtwarty(false);
}
