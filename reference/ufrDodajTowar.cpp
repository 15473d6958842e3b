/*
 * Runs the modal editor of one goods card: the card is loaded from the goods table into plain
 * boxes, the user works on those, and a save writes them back. The net and gross prices are tied
 * through the VAT rate; the checked radio button says which one is typed and which is computed.
 * exec calls FormShow before the dialog becomes visible, and showEvent then records the filled
 * boxes as the baseline for the unsaved-work question in reject. pnlbtnOkClick validates, posts
 * the row in a transaction and sets m_zapisany, which the closing paths read. One popup list
 * serves both the identifier and the description box, with pole_podpowiedzi naming the box it
 * currently belongs to.
 */
#include "reference/ufrDodajTowar.h"

#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/OdwolaniaKartotek.h"
#include "data/StawkiVat.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/ColumnLimit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "reference/Kartoteki.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

// Builds the whole form in code and connects the handlers last, so the initial setup runs none of
// them. precyzja is kept for the two price computations, which both pass it on.
TfrDodajTowar::TfrDodajTowar(TForm_MainFaktury* okno, int precyzja)
    : QDialog(okno), m_okno(okno), m_precyzja(precyzja)
{
    setWindowTitle(QStringLiteral("Towary"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(4);
    v->addLayout(g);
    edtIdent = new QLineEdit(this);
    edtNazwaTowaruUslugi = new QPlainTextEdit(this);
    edtNazwaTowaruUslugi->setFixedHeight(60);
    edtKod = new QLineEdit(this);
    edtMiara = new QLineEdit(this);
    edtKlasaJakosc = new QLineEdit(this);
    edtPKWiU = new QLineEdit(this);
    edtMagazyn = new QLineEdit(this);
    edtMinimum = new QLineEdit(this);
    rbNetto = new QRadioButton(QStringLiteral("Wartość netto"), this);
    rbBrutto = new QRadioButton(QStringLiteral("Brutto"), this);
    edtNetto = new QLineEdit(this);
    edtBrutto = new QLineEdit(this);
    cbbStawkaVat = new QComboBox(this);
    cbbStawkaVat->setEditable(true);
    // A typed rate stays out of the list. addItems makes the first rate current, and since
    // currentTextChanged is connected further down, this does not start a price computation.
    cbbStawkaVat->setInsertPolicy(QComboBox::NoInsert);
    cbbStawkaVat->addItems(StawkiVat());
    edtOpis = new QLineEdit(this);

    auto* nazwa =
        new QLabel(QStringLiteral("Nazwa towaru lub usługi\n(układ tekstu wyświetlany na fakturze)"), this);
    lblMagazyn = new QLabel(QStringLiteral("Magazyn"), this);
    lblMinimum = new QLabel(QStringLiteral("Minimum"), this);
    // r is the grid row; the last widget of each row advances it with r++, so a new row can be put
    // in between without renumbering the others.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Identyfikator"), this), r, 0);
    g->addWidget(edtIdent, r++, 1, 1, 3);
    g->addWidget(nazwa, r, 0);
    g->addWidget(edtNazwaTowaruUslugi, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Kod"), this), r, 0);
    g->addWidget(edtKod, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Miara"), this), r, 2);
    g->addWidget(edtMiara, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Klasa lub jakość"), this), r, 0);
    g->addWidget(edtKlasaJakosc, r, 1);
    g->addWidget(new QLabel(QStringLiteral("PKWiU"), this), r, 2);
    g->addWidget(edtPKWiU, r++, 3);
    g->addWidget(lblMagazyn, r, 0);
    g->addWidget(edtMagazyn, r, 1);
    g->addWidget(lblMinimum, r, 2);
    g->addWidget(edtMinimum, r++, 3);
    g->addWidget(rbNetto, r, 0);
    g->addWidget(edtNetto, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Stawka VAT"), this), r, 2);
    g->addWidget(cbbStawkaVat, r++, 3);
    g->addWidget(rbBrutto, r, 0);
    g->addWidget(edtBrutto, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Opis"), this), r, 0);
    g->addWidget(edtOpis, r++, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* h = new QHBoxLayout;
    h->addStretch(1);
    pnlbtnOk = new QPushButton(QStringLiteral("OK"), this);
    pnlbtnAnuluj = new QPushButton(QStringLiteral("anuluj"), this);
    // With auto-default off, QDialog does not let these buttons answer Enter; keyPressEvent
    // decides what the key does.
    pnlbtnOk->setAutoDefault(false);
    pnlbtnAnuluj->setAutoDefault(false);
    h->addWidget(pnlbtnOk);
    h->addWidget(pnlbtnAnuluj);
    v->addLayout(h);

    lbPodpowiedz = new QListWidget(this);
    lbPodpowiedz->hide();
    // The filter is needed on these three widgets because they must act on keys before, or instead
    // of, their own handling; see eventFilter.
    lbPodpowiedz->installEventFilter(this);
    edtNetto->installEventFilter(this);
    edtBrutto->installEventFilter(this);

    // The starting state must match rbNettoClick: net is typed and gross is computed, so the gross
    // box is locked.
    rbNetto->setChecked(true);
    edtBrutto->setEnabled(false);

    k7::onClick(rbNetto, this, [this] { rbNettoClick(); });
    k7::onClick(rbBrutto, this, [this] { rbBruttoClick(); });
    // The check on the radio button matters when the user switches sides: a box that loses focus
    // after the switch must not overwrite the price that is now the typed one.
    connect(edtNetto, &QLineEdit::editingFinished, this, [this] {
        if (rbNetto->isChecked())
            CenaBrutto();
    });
    connect(edtBrutto, &QLineEdit::editingFinished, this, [this] {
        if (rbBrutto->isChecked())
            CenaNetto();
    });
    connect(cbbStawkaVat, &QComboBox::currentTextChanged, this, [this] { cbbStawkaVatDropDown(); });
    // Moving into the suggestion list also ends editing in the box, but the identifier is not
    // chosen yet, so the duplicate check is skipped while the list has the focus.
    connect(edtIdent, &QLineEdit::editingFinished, this, [this] {
        if (!lbPodpowiedz->hasFocus())
            edtIdentExit();
    });
    // The owner of the popup is recorded before the list is shown, because a choice from the list
    // is written to pole_podpowiedzi.
    k7::onChange(edtIdent, this, [this] {
        pole_podpowiedzi = edtIdent;
        PokazPodpowiedzi(edtIdent, lista_identow);
    });
    k7::onChange(edtOpis, this, [this] {
        pole_podpowiedzi = edtOpis;
        PokazPodpowiedzi(edtOpis, lista_opisow);
    });
    connect(lbPodpowiedz, &QListWidget::itemDoubleClicked, this, [this] { lbPodpowiedzDblClick(); });
    k7::onClick(pnlbtnOk, this, [this] { pnlbtnOkClick(); });
    k7::onClick(pnlbtnAnuluj, this, [this] { pnlbtnAnulujClick(); });
    resize(620, 380);
}

// The boxes have to be filled before QDialog::exec shows the window, since showEvent takes their
// content as the unchanged state.
int TfrDodajTowar::exec()
{
    FormShow();
    return QDialog::exec();
}

void TfrDodajTowar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // What FormShow filled in is the work nothing is lost of.
    if (!event->spontaneous()) {
        m_zapisany = false;
        m_praca.zapamietaj();
    }
}

// Handles every way of leaving without OK. The callback lets the question save through the normal
// OK path and reports success by m_zapisany, so a refused save keeps the window open.
void TfrDodajTowar::reject()
{
    if (!m_praca.moznaZamknac([this] {
            pnlbtnOkClick();
            return m_zapisany;
        }))
        return;
    if (!isVisible())
        return; // closed as saved by the question's save
    // A refused save can leave the table in edit or insert state; the pending row is dropped here
    // so that the shared table goes back to browsing.
    k7::db::Table& T = *m_okno->Engine->Towary;
    if (T.isActive() && T.state() != k7::db::DataSetState::Browse)
        T.cancel();
    QDialog::reject();
}

// Prepares one showing: column limits, visibility of the stock boxes, the card's values when
// editing, and the suggestions. When editing, it reads the row the goods table currently stands
// on, so the table must be positioned beforehand.
void TfrDodajTowar::FormShow()
{
    edtIdent->setFocus();
    // Each box takes what its column holds, as the catalogue describes it.
    try {
        k7::db::Connection& db = *m_okno->Engine->DB;
        for (const auto& [box, kolumna] : {std::pair<QWidget*, const char*>{edtIdent, "IDENT"},
                                           {edtNazwaTowaruUslugi, "NAZWA"},
                                           {edtKod, "KOD"},
                                           {edtMiara, "JM"},
                                           {edtKlasaJakosc, "KLASA"},
                                           {edtPKWiU, "PKWIU"},
                                           {edtOpis, "OPIS"}})
            k7::limitToColumn(box, db, QStringLiteral("TOWARY"), QLatin1String(kolumna));
    } catch (const std::exception&) {
        // Without the catalogue the boxes take any length; the save then reports the database.
    }
    // Without the warehouse setting the stock boxes are hidden, not skipped: they are still loaded
    // below and written on save, so editing a card keeps its stored figures.
    const bool magazyn = m_okno->Uslugi().ustawienia->Ustawienia().wersjaMagazynowa;
    for (QWidget* w : {static_cast<QWidget*>(edtMagazyn), static_cast<QWidget*>(edtMinimum),
                       static_cast<QWidget*>(lblMagazyn), static_cast<QWidget*>(lblMinimum)})
        w->setVisible(magazyn);
    if (tryb_edycji) {
        k7::db::Table& T = *m_okno->Engine->Towary;
        auto tekst = [&T](const char* k) { return T.fieldByName(QLatin1String(k))->asString(); };
        cena_netto = T.fieldByName(QStringLiteral("NETTO"))->asFloat();
        cena_brutto = T.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
        edtNetto->setText(tekst("NETTO"));
        edtBrutto->setText(tekst("BRUTTO"));
        edtMinimum->setText(tekst("MINIMUM"));
        edtMagazyn->setText(tekst("MAGAZYN"));
        edtIdent->setText(tekst("IDENT"));
        edtMiara->setText(tekst("JM"));
        edtKlasaJakosc->setText(tekst("KLASA"));
        edtKod->setText(tekst("KOD"));
        edtNazwaTowaruUslugi->setPlainText(tekst("NAZWA"));
        edtOpis->setText(tekst("OPIS"));
        edtPKWiU->setText(tekst("PKWIU"));
        // The rate goes in after the prices on purpose to be kept: a changed text fires
        // currentTextChanged, which recomputes the locked price from the typed one, and that needs
        // the card's own price already in its box.
        cbbStawkaVat->setEditText(tekst("VAT"));
    }
    // Keeps the identifier under which the card is stored, so that a save can re-point references
    // from it. With a card "A1" retyped as "A2", the save passes "A2" as the new and "A1" as the
    // old name. A new card has no old name.
    stary_ident = tryb_edycji ? edtIdent->text() : QString();
    WczytajPodpowiedzi();
    adjustSize();
}

// Exactly one price box is enabled at a time. The newly active box is enabled before it gets the
// focus, because a disabled widget cannot take it.
void TfrDodajTowar::rbNettoClick()
{
    edtNetto->setEnabled(true);
    edtBrutto->setEnabled(false);
    edtNetto->setFocus();
}

void TfrDodajTowar::rbBruttoClick()
{
    edtBrutto->setEnabled(true);
    edtNetto->setEnabled(false);
    edtBrutto->setFocus();
}

// Computes gross from the typed net. False means the text did not read as a number, and
// pnlbtnOkClick then abandons the save; an empty box counts as nothing to compute and gives true.
// Both members and the gross box are changed only after a successful read.
bool TfrDodajTowar::CenaBrutto()
{
    if (edtNetto->text().isEmpty())
        return true;
    double netto = 0;
    if (!k7::readNumber(edtNetto, rbNetto->text(), netto))
        return false;
    cena_netto = netto;
    // The exact rate: a factor rounded to the price decimals would give wrong gross prices.
    cena_brutto = kartoteki::BruttoZNetto(netto, cbbStawkaVat->currentText(), m_precyzja);
    edtBrutto->setText(k7::floatToStr(cena_brutto));
    return true;
}

// The mirror of CenaBrutto, with the gross as the typed price; the return value has the same
// meaning.
bool TfrDodajTowar::CenaNetto()
{
    if (edtBrutto->text().isEmpty())
        return true;
    double brutto = 0;
    if (!k7::readNumber(edtBrutto, rbBrutto->text(), brutto))
        return false;
    cena_brutto = brutto;
    cena_netto = kartoteki::NettoZBrutto(brutto, cbbStawkaVat->currentText(), m_precyzja);
    edtNetto->setText(k7::floatToStr(cena_netto));
    return true;
}

// Connected to every change of the rate text, typed or chosen, not to the opening of the list. The
// price on the checked side stays and the other one follows the rate.
void TfrDodajTowar::cbbStawkaVatDropDown()
{
    if (rbNetto->isChecked())
        CenaBrutto();
    else if (rbBrutto->isChecked())
        CenaNetto();
}

// Checks a new card's identifier for duplicates when the box is left. An edited card is exempt
// because it would find its own row.
void TfrDodajTowar::edtIdentExit()
{
    if (tryb_edycji)
        return;
    k7::db::Query& Q = *m_okno->Engine->Q_tident;
    // Reopened so that the search sees the current rows, including those added since the query was
    // last opened.
    Q.close();
    Q.open();
    if (Q.findRow(QStringLiteral("IDENT"), {edtIdent->text()}) >= 0) {
        k7::messageBox(QStringLiteral("Błąd!"),
                       QStringLiteral("Towar o takim identyfikatorze już istnieje! Proszę wprowadzić inny "
                                      "identyfikator."),
                       k7::MessageIcon::Error, k7::MessageButton::Ok);
        edtIdent->setFocus();
    }
}

// The save runs in stages: checks that leave the table untouched, filling the row, the
// transaction, and then the refresh of the list. A return before accept keeps the dialog and its
// input.
void TfrDodajTowar::pnlbtnOkClick()
{
    // The row is already stored in this showing, so OK just closes. Going on would append a second
    // row for a new card.
    if (m_zapisany) {
        accept();
        return;
    }
    // Only a rate of the program's list (or none, as older cards have): any other text would store a gross
    // equal to the net. The rate box is not cut to its column, so the refusal shows what was typed.
    if (!cbbStawkaVat->currentText().trimmed().isEmpty() && !ZnanaStawkaVat(cbbStawkaVat->currentText())) {
        k7::messageBox(QStringLiteral("Uwaga!"),
                       OdmowaStawkiVat(QStringLiteral("Stawka VAT"), cbbStawkaVat->currentText()),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        cbbStawkaVat->setFocus();
        cbbStawkaVat->lineEdit()->selectAll();
        return;
    }
    // The unit and rate are remembered in the settings file as a convenience; failing to write
    // them must not stop the save.
    try {
        k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        ini.writeString(QStringLiteral("Towary"), QStringLiteral("Miara"), edtMiara->text());
        ini.writeString(QStringLiteral("Towary"), QStringLiteral("StawkaVAT"), cbbStawkaVat->currentText());
    } catch (...) {
    }
    // Taking the focus ends editing in whichever box had it, and leaves the cursor where it is
    // needed if the empty identifier is refused.
    edtIdent->setFocus();
    if (edtIdent->text().isEmpty()) {
        k7::messageBox(QStringLiteral("Uwaga!"), QStringLiteral("Pole \"Identyfikator\" nie może być puste!"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    // A price or a stock figure that is no number stops the save: nothing is stored with a wrong figure.
    if (!(rbBrutto->isChecked() ? CenaNetto() : CenaBrutto()))
        return;
    // An empty box stays without a value and clears its column, which is different from zero: ""
    // stores no figure, while "0" stores 0.
    std::optional<double> minimum, magazyn;
    for (auto [pole, etykieta, wartosc] :
         {std::tuple{edtMinimum, lblMinimum, &minimum}, std::tuple{edtMagazyn, lblMagazyn, &magazyn}}) {
        if (pole->text().trimmed().isEmpty())
            continue;
        double v = 0;
        if (!k7::readNumber(pole, etykieta->text(), v))
            return;
        *wartosc = v;
    }
    k7::db::Table& T = *m_okno->Engine->Towary;
    k7::db::Connection& db = *m_okno->Engine->DB;
    try {
        if (!T.isActive())
            T.open();
        // Any state other than Browse means that an earlier post was refused and the row is still
        // pending. The retry then fills that same row instead of starting another.
        if (T.state() == k7::db::DataSetState::Browse) {
            if (tryb_edycji)
                T.edit();
            else
                T.append();
        }
        auto liczba = [&T](const char* k, std::optional<double> v) {
            if (v)
                T.fieldByName(QLatin1String(k))->setAsFloat(*v);
            else
                T.fieldByName(QLatin1String(k))->clear();
        };
        T.fieldByName(QStringLiteral("NETTO"))->setAsFloat(cena_netto);
        T.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(cena_brutto);
        liczba("MINIMUM", minimum);
        liczba("MAGAZYN", magazyn);
        T.fieldByName(QStringLiteral("IDENT"))->setAsString(edtIdent->text());
        T.fieldByName(QStringLiteral("JM"))->setAsString(edtMiara->text());
        T.fieldByName(QStringLiteral("KLASA"))->setAsString(edtKlasaJakosc->text());
        T.fieldByName(QStringLiteral("KOD"))->setAsString(edtKod->text());
        T.fieldByName(QStringLiteral("NAZWA"))->setAsString(edtNazwaTowaruUslugi->toPlainText());
        T.fieldByName(QStringLiteral("OPIS"))->setAsString(edtOpis->text());
        T.fieldByName(QStringLiteral("PKWIU"))->setAsString(edtPKWiU->text());
        T.fieldByName(QStringLiteral("VAT"))->setAsString(cbbStawkaVat->currentText());
        // The row and every table that names the goods by identifier change together; another desk's
        // transaction on them is waited for no longer than the lock timeout.
        ZapiszWTransakcji(
            db,
            [&] {
                T.post();
                // A new card has no references to move. The argument order is new identifier
                // first, then the old one; swapping them would look for references under the new
                // name.
                if (tryb_edycji && !stary_ident.isEmpty())
                    PrzepnijOdwolania(db, Kartoteka::Towar, edtIdent->text(), stary_ident);
            },
            QStringLiteral("Towar nie został zapisany i pozostaje w oknie; spróbuj zapisać go ponownie za "
                           "chwilę."),
            true);
    } catch (const std::exception& e) {
        // A refused post leaves the row pending so that the user can correct the fields or cancel; a
        // rename that could not follow everywhere was rolled back, and the table shows the stored row.
        if (T.state() == k7::db::DataSetState::Browse) {
            // A failing refresh is swallowed so that the user is told of the original error, not
            // of this one.
            try {
                T.refresh();
            } catch (...) {
            }
        }
        ObslugaWyjatku(this, QStringLiteral("pnlbtnOkClick()"), e, true);
        return;
    }
    // From here the stored row carries the new identifier, so the old-name member must follow it.
    if (tryb_edycji)
        stary_ident = edtIdent->text();
    // Set before the list is refreshed: the row is committed by now, and trouble with the refresh
    // must not make a further OK store it again. The baseline is renewed for the same reason, so
    // closing asks nothing about saved input.
    m_zapisany = true;
    m_praca.zapamietaj();
    PoZapisie(this, QStringLiteral("pnlbtnOkClick()"), [&] {
        // Puts both the table and the reopened list on the saved card, found by its identifier
        // because reopening loses the position.
        T.locate(QStringLiteral("IDENT"), edtIdent->text());
        k7::db::Query& L = *m_okno->Engine->L_Towary;
        L.close();
        L.open();
        L.locate(QStringLiteral("IDENT"), edtIdent->text());
    });
    accept();
}

void TfrDodajTowar::pnlbtnAnulujClick()
{
    reject();
}

void TfrDodajTowar::WczytajPodpowiedzi()
{
    // The distinct identifiers and descriptions straight from the table: walking the list would move
    // the goods table and end its pending edit.
    lista_identow.clear();
    lista_opisow.clear();
    try {
        k7::db::Connection& db = *m_okno->Engine->DB;
        k7::db::Query Q(&db);
        // The condition drops NULL identifiers as well as empty ones, since in SQL a comparison
        // with NULL is not true.
        Q.setSql(QStringLiteral("SELECT DISTINCT IDENT FROM TOWARY WHERE IDENT <> ''"));
        Q.open();
        for (Q.first(); !Q.eof(); Q.next())
            lista_identow << Q.field(0)->asString();
        Q.close();
        Q.setSql(QStringLiteral("SELECT DISTINCT OPIS FROM TOWARY WHERE OPIS <> ''"));
        Q.open();
        for (Q.first(); !Q.eof(); Q.next())
            lista_opisow << Q.field(0)->asString();
        lista_identow.sort();
        lista_opisow.sort();
        // Reached only when both lists are read and sorted. Until a load has succeeded,
        // PokazPodpowiedzi does nothing and the form works without suggestions.
        m_podpowiedziGotowe = true;
    } catch (...) {
    }
}

// Shows the entries that begin with the typed text, ignoring case: "śr" offers "Śruba M8" but not
// "Klucz do śrub". Empty text matches nothing and so hides the list.
void TfrDodajTowar::PokazPodpowiedzi(QLineEdit* pole, const QStringList& lista)
{
    if (!m_podpowiedziGotowe)
        return;
    lbPodpowiedz->clear();
    const QString t = pole->text().toLower();
    if (!t.isEmpty())
        for (const QString& s : lista)
            if (s.toLower().startsWith(t))
                lbPodpowiedz->addItem(s);
    const int n = lbPodpowiedz->count();
    if (n == 0) {
        lbPodpowiedz->hide();
        return;
    }
    // At least one row exists here, so the row height is valid. Up to five rows set the height and
    // longer lists scroll. With rows of 16 pixels, 3 matches give 3 * 17 + 4 = 55 and 8 matches
    // give 5 * 16 + 9 = 89, the same as for exactly 5.
    const int wys = lbPodpowiedz->sizeHintForRow(0);
    // The list is a child of the dialog, not a window, so the box's lower left corner is converted
    // to dialog coordinates, and raise puts the list above the widgets it covers.
    const QPoint p = pole->mapTo(this, QPoint(0, pole->height()));
    lbPodpowiedz->setGeometry(p.x(), p.y(), pole->width(), n > 5 ? 5 * wys + 9 : n * (wys + 1) + 4);
    lbPodpowiedz->raise();
    lbPodpowiedz->show();
}

// Takes the current suggestion into its box; double click and Enter both end here. The list is
// hidden after the text is set, so it ends up closed even if the change of text showed it again.
void TfrDodajTowar::lbPodpowiedzDblClick()
{
    if (!pole_podpowiedzi || !lbPodpowiedz->currentItem())
        return;
    pole_podpowiedzi->setText(lbPodpowiedz->currentItem()->text());
    lbPodpowiedz->hide();
    pole_podpowiedzi->setFocus();
}

bool TfrDodajTowar::eventFilter(QObject* obj, QEvent* event)
{
    // Enter in a price field computes the other price and goes no further.
    if ((obj == edtNetto || obj == edtBrutto) && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (obj == edtNetto && rbNetto->isChecked())
                CenaBrutto();
            else if (obj == edtBrutto && rbBrutto->isChecked())
                CenaNetto();
            // Consumed even when nothing was computed: passed on, Enter would reach keyPressEvent
            // and save the card.
            return true;
        }
    }
    if (obj == lbPodpowiedz) {
        // Selects the first entry on arrival by keyboard, so that Enter has an item to take at
        // once.
        if (event->type() == QEvent::FocusIn && lbPodpowiedz->count() > 0 && !lbPodpowiedz->currentItem())
            lbPodpowiedz->setCurrentRow(0);
        if (event->type() == QEvent::FocusOut)
            lbPodpowiedz->hide();
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                lbPodpowiedzDblClick();
                return true;
            }
            // Consumed here because the list is hidden by now: the dialog's keyPressEvent would
            // see no list and treat the same Esc as cancelling the whole form.
            if (k->key() == Qt::Key_Escape) {
                lbPodpowiedz->hide();
                if (pole_podpowiedzi)
                    pole_podpowiedzi->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, event);
}

// Receives the keys the focused widget left unhandled. An open suggestion list takes Esc and Enter
// first, so one press closes it and the next one cancels or saves.
void TfrDodajTowar::keyPressEvent(QKeyEvent* event)
{
    const bool lista = lbPodpowiedz->isVisible();
    if (event->key() == Qt::Key_Escape) {
        if (lista)
            lbPodpowiedz->hide();
        else
            pnlbtnAnulujClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // In the multi-line name box Enter belongs to the text and must not save the card.
        if (qobject_cast<QPlainTextEdit*>(focusWidget()))
            return;
        if (lista)
            lbPodpowiedz->hide();
        else
            pnlbtnOkClick();
        return;
    }
    // Down enters the list only from the box it was opened for; the FocusIn branch of eventFilter
    // then selects a row.
    if (event->key() == Qt::Key_Down && lista && pole_podpowiedzi && pole_podpowiedzi->hasFocus()) {
        lbPodpowiedz->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}
