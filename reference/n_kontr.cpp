/*
 * Runs the modal forms that add or edit one contractor (Tn_kontr) or one seller (Tn_kontr1). Each
 * bound box carries its column name as a property, and loading, checking and saving all walk the
 * child widgets by that property. FormShow must run first: it opens the table, fills the boxes and
 * sets m_nowyWiersz, which later picks append or edit, and stary_ident, the identifier the row was
 * loaded with. OK checks the identifier, then ZapiszWiersz writes the row and, after a rename, its
 * references in one transaction. Tn_kontr1 reuses this on the seller table, drops the
 * contractor-only boxes and adds a numbering scheme, identity document fields and a logo.
 */
#include "reference/n_kontr.h"
#include "reference/TabKartoteki.h"

#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/OdwolaniaKartotek.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/ColumnLimit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "reference/Kartoteki.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The chosen text itself is stored in the row, not its index, so the order may change freely but a
// reworded entry no longer matches rows saved with the old wording. FormShow then appends the
// stored text as an extra item. The first entry is what a new row shows.
const QStringList FormyPlatnosci = {QStringLiteral("przelewem"),
                                    QStringLiteral("akredytywą"),
                                    QStringLiteral("czekiem"),
                                    QStringLiteral("gotówką"),
                                    QStringLiteral("kartą kredytową"),
                                    QStringLiteral("kartą płatniczą"),
                                    QStringLiteral("wekslem"),
                                    QStringLiteral("za pobraniem"),
                                    QStringLiteral("zapłacono przelewem"),
                                    QStringLiteral("zapłacono gotówką"),
                                    QStringLiteral("przekaz pocztowy"),
                                    QStringLiteral("kompensata")};
// Stored as text in TERMIN. The entries are plain wording here; nothing in this form turns "14
// dni" into a number of days.
const QStringList TerminyPlatnosci = {QStringLiteral("Dzisiaj"),        QStringLiteral("W dniu wystawienia"),
                                      QStringLiteral("7 dni"),          QStringLiteral("14 dni"),
                                      QStringLiteral("21 dni"),         QStringLiteral("30 dni"),
                                      QStringLiteral("45 dni"),         QStringLiteral("60 dni"),
                                      QStringLiteral("90 dni"),         QStringLiteral("Zgodnie z umową"),
                                      QStringLiteral("W dniu dostawy"), QStringLiteral("Inne")};
const QStringList RodzajeKontrahenta = {QStringLiteral("faktura VAT"),
                                        QStringLiteral("faktura VAT z przelewem"),
                                        QStringLiteral("VAT MP"),
                                        QStringLiteral("VAT marża"),
                                        QStringLiteral("VAT wew."),
                                        QStringLiteral("rachunek"),
                                        QStringLiteral("VAT RR"),
                                        QStringLiteral("VAT RR fundusz"),
                                        QStringLiteral("faktura zaliczkowa"),
                                        QStringLiteral("paragon"),
                                        QStringLiteral("faktura unijna")};
// PLN stands first because a new row shows entry 0 in its disabled currency box. A stored code
// that is not listed is added to the box when its row is loaded.
const QStringList Waluty = {
    QStringLiteral("PLN"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("THB"),
    QStringLiteral("AUD"), QStringLiteral("HKD"), QStringLiteral("CAD"), QStringLiteral("NZD"),
    QStringLiteral("SGD"), QStringLiteral("HUF"), QStringLiteral("CHF"), QStringLiteral("GBP"),
    QStringLiteral("UAH"), QStringLiteral("JPY"), QStringLiteral("CZK"), QStringLiteral("DKK"),
    QStringLiteral("EEK"), QStringLiteral("ISK"), QStringLiteral("NOK"), QStringLiteral("SEK"),
    QStringLiteral("HRK"), QStringLiteral("RON"), QStringLiteral("BGN"), QStringLiteral("TRY"),
    QStringLiteral("LTL"), QStringLiteral("LVL"), QStringLiteral("PHP"), QStringLiteral("MXN"),
    QStringLiteral("ZAR"), QStringLiteral("BRL"), QStringLiteral("MYR"), QStringLiteral("RUB"),
    QStringLiteral("IDR"), QStringLiteral("KRW"), QStringLiteral("CNY"), QStringLiteral("XDR")};

// Reads a bound box whatever its kind, so the save loop needs no cases of its own. A widget of
// another kind gives an empty text, so a new kind of input must be added here and in UstawTekst
// together.
QString Tekst(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

// Counterpart of Tekst for loading. For a combo box it sets the edit text, which has an effect
// only while the box is editable; the four default boxes are not, so FormShow selects their items
// itself.
void UstawTekst(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(t);
}

QLineEdit* Pole(QWidget* rodzic)
{
    return new QLineEdit(rodzic);
}

// Makes an editable list with nothing chosen. NoInsert keeps a text typed by the user from being
// added as an item on Enter, and index -1 undoes the selection of the first item that filling an
// empty combo box causes.
QComboBox* Lista(QWidget* rodzic, const QStringList& pozycje)
{
    auto* c = new QComboBox(rodzic);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(pozycje);
    c->setCurrentIndex(-1);
    return c;
}

QToolButton* Przycisk(const QString& tekst, QWidget* rodzic)
{
    auto* b = new QToolButton(rodzic);
    b->setText(tekst);
    return b;
}

// Widget name → column; the property survives the derived form's changes.
const char* const KolumnaProp = "k7kolumna";
// The field's label, for a refusal that names it.
const char* const OpisProp = "k7opis";
// A date kept as text ("yyyy-MM-dd"), named by this label in a refusal.
const char* const DataProp = "k7data";

} // namespace

// Builds the controls and connections only; no row is read here. The values come with FormShow, so
// one dialog object can be shown again for another row.
Tn_kontr::Tn_kontr(TTabKartoteki& tab, QWidget* owner) : QDialog(owner), m_tab(tab), m_okno(&tab.Okno())
{
    setWindowTitle(QStringLiteral("Kontrahenci"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    // Kept as a member because Tn_kontr1 appends its own rows below the ones laid out here.
    m_siatka = new QGridLayout;
    m_siatka->setHorizontalSpacing(8);
    m_siatka->setVerticalSpacing(4);
    v->addLayout(m_siatka);

    DB_Ident = Pole(this);
    DB_Firma = new QPlainTextEdit(this);
    DB_Firma->setFixedHeight(48);
    DB_Nazwisko = Pole(this);
    DB_Ulica = Pole(this);
    DB_Kod = Pole(this);
    DB_Miejsc = Lista(this, {});
    DB_Kraj = Pole(this);
    DB_Telefon = Pole(this);
    DB_Faks = Pole(this);
    DB_Email = Pole(this);
    DB_GG = Pole(this);
    DB_WWW = Pole(this);
    DB_SKYPE = Pole(this);
    DB_NIP = Pole(this);
    DB_REGON = Pole(this);
    DBEdit7 = Pole(this);
    DB_Bank = Pole(this);
    DBEdit2 = Pole(this);
    DBEdit1 = Pole(this);
    DB_R3 = new QPlainTextEdit(this);
    DB_R3->setFixedHeight(40);
    DB_Rabat = Pole(this);
    DB_NrRej = Pole(this);
    DB_Uwagi = Pole(this);
    SpeedButton1 = Przycisk(QStringLiteral("@"), this);
    SpeedButton2 = Przycisk(QStringLiteral("GG"), this);
    SpeedButton3 = Przycisk(QStringLiteral("www"), this);
    SpeedButton4 = Przycisk(QStringLiteral("S"), this);
    SpeedButton1->setToolTip(QStringLiteral("Napisz wiadomość"));
    SpeedButton3->setToolTip(QStringLiteral("Otwórz stronę"));

    // The order of this list is the layout, and the middle value must be the exact column name,
    // since load, check and save all look the field up by it. A column the table lacks is skipped
    // when saving and shown empty when loading.
    const QList<std::tuple<QWidget*, const char*, QString>> pola = {
        {DB_Ident, "IDENT", QStringLiteral("Identyfikator")},
        {DB_Firma, "FIRMA", QStringLiteral("Firma")},
        {DB_Nazwisko, "NAZWISKO", QStringLiteral("Imię i nazwisko")},
        {DB_Ulica, "ULICA", QStringLiteral("Ulica")},
        {DB_Kod, "KOD", QStringLiteral("Kod")},
        {DB_Miejsc, "MIEJSCOWOSC", QStringLiteral("Miejscowość")},
        {DB_Kraj, "KRAJ", QStringLiteral("Kraj")},
        {DB_Telefon, "TELEFON", QStringLiteral("Telefon")},
        {DB_Faks, "FAKS", QStringLiteral("Faks")},
        {DB_Email, "EMAIL", QStringLiteral("Adres e-mail")},
        {DB_GG, "GG", QStringLiteral("Numer GG")},
        {DB_WWW, "WWW", QStringLiteral("Adres www")},
        {DB_SKYPE, "SKYPE", QStringLiteral("Skype")},
        {DB_NIP, "NIP", QStringLiteral("NIP")},
        {DB_REGON, "REGON", QStringLiteral("REGON")},
        {DBEdit7, "PESEL", QStringLiteral("PESEL")},
        {DB_Bank, "BANK", QStringLiteral("Bank")},
        {DBEdit2, "ADRES_BANKU", QStringLiteral("Adres banku")},
        {DBEdit1, "SWIFT", QStringLiteral("SWIFT")},
        {DB_R3, "NR_RKU3", QStringLiteral("Numer rachunku bankowego")},
        {DB_Rabat, "RABAT", QStringLiteral("Rabat [%]")},
        {DB_NrRej, "NR_REJ", QStringLiteral("Nr rejestracyjny")},
        {DB_Uwagi, "UWAGI", QStringLiteral("Uwagi")},
    };
    // Two columns of label/field pairs: the address on the left, contacts and bank on the right.
    int wiersz = 0;
    // Entries 0 to 11 fill the left pair of columns and 12 to 22 the right one. WWW, entry 11,
    // lands in row 11 at column 0, while SKYPE, entry 12, lands in row 12 - 12 = 0 at column 3.
    // Adding a field moves whatever follows it.
    const int polowa = 12;
    for (int i = 0; i < pola.size(); ++i) {
        auto [w, kolumna, opis] = pola[i];
        w->setProperty(KolumnaProp, QString::fromLatin1(kolumna));
        w->setProperty(OpisProp, opis);
        w->setObjectName(QString::fromLatin1(kolumna));
        auto* l = new QLabel(opis, this);
        const int r = i < polowa ? i : i - polowa;
        const int c = i < polowa ? 0 : 3;
        m_siatka->addWidget(l, r, c);
        QWidget* pole = w;
        // Four fields get a button that opens their content, so box and button share one grid cell
        // through a nested layout. Comparing by widget keeps this independent of the order in the
        // list above.
        QToolButton* link = w == DB_Email   ? SpeedButton1
                            : w == DB_GG    ? SpeedButton2
                            : w == DB_WWW   ? SpeedButton3
                            : w == DB_SKYPE ? SpeedButton4
                                            : nullptr;
        if (link) {
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            h->addWidget(link);
            m_siatka->addLayout(h, r, c + 1);
        } else {
            m_siatka->addWidget(pole, r, c + 1);
        }
        // The label is listed with its box so that the seller form can hide both; a box left out
        // here would stay visible and bound there.
        if (w == DB_Rabat || w == DB_Kraj || w == DB_NrRej || w == DB_Uwagi)
            m_tylkoKontrahent << l << w;
        // Ends as the first free row below the longer column: with 12 fields on the left and 11 on
        // the right it is 12, where the group of defaults goes.
        wiersz = std::max(wiersz, r + 1);
    }
    m_siatka->setColumnMinimumWidth(2, 16);
    m_siatka->setColumnStretch(1, 1);
    m_siatka->setColumnStretch(4, 1);

    // The contractor's defaults.
    auto* domyslne = new QGroupBox(QStringLiteral("Wartości domyślne"), this);
    auto* g = new QGridLayout(domyslne);
    chkForma = new QCheckBox(QStringLiteral("Domyślna forma płatności"), domyslne);
    chkTermin = new QCheckBox(QStringLiteral("Domyślny termin płatności"), domyslne);
    chkRodzaj = new QCheckBox(QStringLiteral("Domyślny rodzaj faktury"), domyslne);
    chkWaluta = new QCheckBox(QStringLiteral("Domyślna waluta"), domyslne);
    CB_FormaPl = Lista(domyslne, FormyPlatnosci);
    CB_TerminPl = Lista(domyslne, TerminyPlatnosci);
    CB_Rodzaj = Lista(domyslne, RodzajeKontrahenta);
    CB_Waluta = Lista(domyslne, Waluty);
    // Only listed values may be chosen here, so the editable state given by Lista is taken back.
    // The boxes start disabled and follow their check boxes.
    for (QComboBox* c : {CB_FormaPl, CB_TerminPl, CB_Rodzaj, CB_Waluta}) {
        c->setEditable(false);
        c->setEnabled(false);
    }
    g->addWidget(chkForma, 0, 0);
    g->addWidget(CB_FormaPl, 0, 1);
    g->addWidget(chkTermin, 0, 2);
    g->addWidget(CB_TerminPl, 0, 3);
    g->addWidget(chkRodzaj, 1, 0);
    g->addWidget(CB_Rodzaj, 1, 1);
    g->addWidget(chkWaluta, 1, 2);
    g->addWidget(CB_Waluta, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    m_siatka->addWidget(domyslne, wiersz, 0, 1, 5);
    m_tylkoKontrahent << domyslne;

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    btnPrzywroc = new QPushButton(QStringLiteral("OK"), this);
    Panel1 = new QPushButton(QStringLiteral("Anuluj"), this);
    // In a dialog push buttons are auto-default, so Enter in a field would press one of them. Both
    // buttons have that turned off, and keyPressEvent swallows the key as well.
    btnPrzywroc->setAutoDefault(false);
    Panel1->setAutoDefault(false);
    przyciski->addWidget(btnPrzywroc);
    przyciski->addWidget(Panel1);
    v->addLayout(przyciski);

    k7::onClick(chkForma, this, [this] { chkFormaClick(); });
    k7::onClick(chkTermin, this, [this] { chkTerminClick(); });
    k7::onClick(chkRodzaj, this, [this] { chkRodzajClick(); });
    k7::onClick(chkWaluta, this, [this] { chkWalutaClick(); });
    connect(DB_Kod, &QLineEdit::editingFinished, this, [this] { DB_KodExit(); });
    // Leaving the number for "OK" leaves the warning to the save: a box shown as the button is pressed would
    // swallow the click, and the card would not be saved.
    connect(DB_NIP, &QLineEdit::editingFinished, this, [this] {
        if (QApplication::focusWidget() != btnPrzywroc)
            SprawdzNIP();
    });
    // The text last checked is remembered on the widget, so finishing the field twice, by Enter
    // and then by leaving it, warns once. FormShow presets it, so a loaded number is not
    // questioned until it is changed.
    connect(DBEdit7, &QLineEdit::editingFinished, this, [this] {
        if (DBEdit7->text() != DBEdit7->property("sprawdzony").toString())
            DBEdit7Exit();
        DBEdit7->setProperty("sprawdzony", DBEdit7->text());
    });
    k7::onClick(SpeedButton1, this, [this] { SpeedButton1Click(); });
    k7::onClick(SpeedButton2, this, [this] { SpeedButton2Click(); });
    k7::onClick(SpeedButton3, this, [this] { SpeedButton3Click(); });
    k7::onClick(SpeedButton4, this, [this] { SpeedButton4Click(); });
    k7::onClick(btnPrzywroc, this, [this] { btnPrzywrocClick(); });
    k7::onClick(Panel1, this, [this] { Panel1Click(); });
    resize(860, 520);
}

// The table this form reads and writes. Tn_kontr1 answers with the seller table instead, and
// ZapiszWiersz compares the result with that table to tell which kind of party it saves.
k7::db::Table& Tn_kontr::Tabela() const
{
    return *m_okno->Engine->Kontrahenci;
}

// The fields are filled before the modal run starts, because showEvent takes its snapshot of the
// form during that run and must find the loaded values there.
int Tn_kontr::exec()
{
    FormShow();
    return QDialog::exec();
}

// Takes the state against which unsaved work is judged. A spontaneous event comes from the window
// system, as when a minimised window is restored; taking the snapshot again then would make
// half-typed changes count as saved.
void Tn_kontr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // What FormShow filled in is the work nothing is lost of.
    if (!event->spontaneous()) {
        m_zapisany = false;
        m_praca.zapamietaj();
    }
}

// Common way out for Esc and "Anuluj". When the question about unsaved work is answered by saving,
// the callback runs the whole OK handler and reports through m_zapisany whether the row was really
// stored, so a refused save keeps the form open.
void Tn_kontr::reject()
{
    if (!m_praca.moznaZamknac([this] {
            btnPrzywrocClick();
            return m_zapisany;
        }))
        return;
    // A save the question ran has closed the form as saved.
    if (!isVisible())
        return;
    // Reached only when the form is left without a save, so no identifier of this row is carried
    // into a later use of the dialog.
    stary_ident.clear();
    QDialog::reject();
}

// Esc takes the same path as "Anuluj", so it also asks about unsaved changes. Other keys go on to
// QDialog.
void Tn_kontr::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Panel1Click();
        return;
    }
    // Enter must not press a default button here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// Fills every bound box from the current row, or empties it for a new row. The length limits are
// set in both cases, since they come from the column and not from the row.
void Tn_kontr::WczytajPola()
{
    k7::db::Table& T = Tabela();
    const bool pusty = m_nowyWiersz || T.isEmpty();
    // The search is recursive, so boxes nested in groups are reached too. Labels, buttons and
    // unbound inputs have no column property and are passed over.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString kolumna = w->property(KolumnaProp).toString();
        if (kolumna.isEmpty())
            continue;
        // Each box takes what its column holds, as the table describes it.
        if (k7::db::Field* d = T.findField(kolumna); d && d->isText())
            k7::limitLength(w, d->size());
        k7::db::Field* f = pusty ? nullptr : T.findField(kolumna);
        UstawTekst(w, f ? f->asString() : QString());
    }
    if (pusty)
        return;
    // Older rows keep the account in three parts; the form shows them as one number.
    auto pole = [&T](const char* n) {
        k7::db::Field* f = T.findField(QLatin1String(n));
        return f ? f->asString() : QString();
    };
    // With parts "12", "3456" and "7890" the box shows "12 3456 7890". ZapiszPola then stores that
    // whole text in NR_RKU3 and empties the other two columns, so the row is not joined a second
    // time at the next load.
    const QString r1 = pole("NR_RKU1"), r2 = pole("NR_RKU2");
    if (!r1.isEmpty() || !r2.isEmpty())
        DB_R3->setPlainText(r1 + QLatin1Char(' ') + r2 + QLatin1Char(' ') + pole("NR_RKU3"));
}

// Checks the typed dates and numbers before the table is touched and stops at the first one
// refused. An empty number passes, because ZapiszPola stores it as no value.
bool Tn_kontr::LiczbyPoprawne()
{
    k7::db::Table& T = Tabela();
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* e = qobject_cast<QLineEdit*>(w);
        // A date is kept in a text column, so the numeric test below would let it through; its own
        // property marks it for this check. The column property must be present too, which leaves
        // out boxes that are not saved.
        if (e && w->property(DataProp).isValid() && !w->property(KolumnaProp).toString().isEmpty()) {
            if (!k7::readDateText(e, w->property(DataProp).toString()))
                return false;
            continue;
        }
        const QString kolumna = w->property(KolumnaProp).toString();
        k7::db::Field* f = e && !kolumna.isEmpty() ? T.findField(kolumna) : nullptr;
        if (!f || !f->isNumeric() || e->text().trimmed().isEmpty())
            continue;
        const QString opis = w->property(OpisProp).toString();
        double d = 0;
        int n = 0;
        // A numeric column that is neither Float nor Bcd is taken as a whole-number one, so a
        // fraction is refused here instead of reaching the field. The parsed values d and n are
        // dropped; ZapiszPola writes the text of the box.
        const bool calkowita =
            f->dataType() != k7::db::FieldType::Float && f->dataType() != k7::db::FieldType::Bcd;
        if (!(calkowita ? k7::readWholeNumber(e, opis, n) : k7::readNumber(e, opis, d)))
            return false;
    }
    return true;
}

// Copies the bound boxes into the current row. The table must already be in append or edit state,
// and ZapiszWiersz puts it there just before the call.
void Tn_kontr::ZapiszPola()
{
    k7::db::Table& T = Tabela();
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString kolumna = w->property(KolumnaProp).toString();
        if (kolumna.isEmpty())
            continue;
        k7::db::Field* f = T.findField(kolumna);
        if (!f)
            continue;
        const QString t = Tekst(w);
        // An empty text is a valid value only for a String column. Any other type, such as a
        // number, is cleared to null, since there is no number to read from an empty text.
        if (t.isEmpty() && f->dataType() != k7::db::FieldType::String)
            f->clear();
        else
            f->setAsString(t);
    }
    // The account box already holds all three parts as one number. Leaving the older parts in
    // place would put them in front of it again at the next load.
    for (const char* n : {"NR_RKU1", "NR_RKU2"})
        if (k7::db::Field* f = T.findField(QLatin1String(n)))
            f->setAsString(QString());
}

// Prepares the form for the row the table stands on, or for a new one. The row kind must be
// settled before WczytajPola, which depends on it, and the check-box handlers run last to bring
// the default boxes in line with their ticks.
void Tn_kontr::FormShow()
{
    k7::db::Table& T = Tabela();
    if (!T.isActive())
        T.open();
    // An empty table takes the edit path: the fields and the default boxes follow the empty new row.
    m_nowyWiersz = !tryb_edycji || T.isEmpty();
    WczytajPola();
    // The loaded numbers count as already checked, so opening an old row with a wrong number and
    // saving it untouched brings no warning.
    DB_NIP->setProperty("sprawdzony", DB_NIP->text());
    DBEdit7->setProperty("sprawdzony", DBEdit7->text());
    // A new row starts empty: no default of the contractor edited or added before stays ticked or chosen.
    if (m_nowyWiersz) {
        for (QCheckBox* b : {chkForma, chkTermin, chkRodzaj, chkWaluta})
            b->setChecked(false);
        for (QComboBox* c : {CB_FormaPl, CB_TerminPl, CB_Rodzaj, CB_Waluta})
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    } else {
        const QList<std::pair<QCheckBox*, QComboBox*>> domyslne = {
            {chkTermin, CB_TerminPl}, {chkForma, CB_FormaPl}, {chkRodzaj, CB_Rodzaj}, {chkWaluta, CB_Waluta}};
        // Must stay in the same order as the pairs above, because both are read with one index.
        const char* kolumny[] = {"TERMIN", "FORMA", "RODZAJ", "WALUTA"};
        for (int i = 0; i < 4; ++i) {
            k7::db::Field* f = T.findField(QLatin1String(kolumny[i]));
            const QString w = f ? f->asString() : QString();
            // There is no separate flag in the row: a default is switched on exactly when its
            // column holds some text.
            domyslne[i].first->setChecked(!w.isEmpty());
            if (!w.isEmpty()) {
                domyslne[i].second->setCurrentIndex(domyslne[i].second->findText(w));
                // A value that is not in the list, for instance one stored under an older wording,
                // is added and selected. Without this the box would have no selection and the next
                // save would overwrite the column with an empty text.
                if (domyslne[i].second->currentIndex() < 0) {
                    domyslne[i].second->addItem(w);
                    domyslne[i].second->setCurrentIndex(domyslne[i].second->count() - 1);
                }
            }
        }
    }
    // Called directly because setting a tick from code does not go through the user's click that
    // these handlers are connected to.
    chkFormaClick();
    chkTerminClick();
    chkRodzajClick();
    chkWalutaClick();
    // Offers the towns of the loaded postal code. The stored town is already in the box, and the
    // lookup keeps it.
    DB_KodExit();
    DB_Ident->setFocus();
    // Taken from the table and not from the box, since ZapiszWiersz compares it with the
    // identifier being saved to recognise a rename. It stays empty for a new row, which has no
    // references to move.
    stary_ident = m_nowyWiersz ? QString() : T.fieldByName(QStringLiteral("IDENT"))->asString();
}

// An unticked default keeps its selection on screen but is greyed out, and the save writes an
// empty text for it. The three handlers below do the same for their own pairs.
void Tn_kontr::chkFormaClick()
{
    CB_FormaPl->setEnabled(chkForma->isChecked());
}
void Tn_kontr::chkTerminClick()
{
    CB_TerminPl->setEnabled(chkTermin->isChecked());
}
void Tn_kontr::chkRodzajClick()
{
    CB_Rodzaj->setEnabled(chkRodzaj->isChecked());
}
void Tn_kontr::chkWalutaClick()
{
    CB_Waluta->setEnabled(chkWaluta->isChecked());
}

// Asked only for a new row: an edited one would find itself. The query is closed and opened again
// so that it also sees rows added since it was last read.
bool Tn_kontr::CzyIdentIstnieje()
{
    if (!m_nowyWiersz)
        return false;
    k7::db::Query& Q = *m_okno->Engine->Q_kident;
    Q.close();
    Q.open();
    return Q.findRow(QStringLiteral("IDENT"), {DB_Ident->text()}) >= 0;
}

// The renamed seller stays the default seller of new documents, in the editor and in the settings file at
// once: a later start reads it there.
void Tn_kontr::PrzemianujWEdytorze(const QString& stary, const QString& nowy)
{
    IEdytorDokumentu* edytor = m_okno->Uslugi().edytor;
    if (!edytor)
        return;
    if (edytor->DomyslnySprzedawca() != stary)
        return;
    edytor->UstawDomyslnegoSprzedawce(nowy);
    k7::IniFile(TForm_MainFaktury::PlikUstawien())
        .writeString(QStringLiteral("MainForm"), QStringLiteral("Id_sprzed"), nowy);
}

// Shared save of both forms. It returns true once the row is stored; on false the boxes keep what
// was typed, so the caller must leave the form open. Both callers check the identifier first, as
// it is not tested for being empty or taken here.
bool Tn_kontr::ZapiszWiersz(const QString& zrodlo)
{
    k7::db::Table& T = Tabela();
    k7::db::Connection& db = *m_okno->Engine->DB;
    const Kartoteka strona = &T == m_okno->Engine->Sprzedawcy ? Kartoteka::Sprzedawca : Kartoteka::Kontrahent;
    SprawdzNIP(); // only warns: the save goes on
    // Done before append or edit, so a refused number leaves no half-started row in the table.
    if (!LiczbyPoprawne())
        return false;
    try {
        if (m_nowyWiersz)
            T.append();
        else
            T.edit();
        ZapiszPola();
        if (strona == Kartoteka::Kontrahent) {
            T.fieldByName(QStringLiteral("USUNIETY"))->setAsInteger(0);
            const QList<std::tuple<QCheckBox*, QComboBox*, const char*>> domyslne = {
                {chkForma, CB_FormaPl, "FORMA"},
                {chkTermin, CB_TerminPl, "TERMIN"},
                {chkRodzaj, CB_Rodzaj, "RODZAJ"},
                {chkWaluta, CB_Waluta, "WALUTA"}};
            // A default that is not ticked is stored as an empty text, whatever its box shows:
            // with "przelewem" visible but unticked, FORMA becomes empty and FormShow later reads
            // that as switched off.
            for (auto [b, c, k] : domyslne)
                if (k7::db::Field* f = T.findField(QLatin1String(k)))
                    f->setAsString(b->isChecked() ? c->currentText() : QString());
        } else if (auto* s = dynamic_cast<Tn_kontr1*>(this)) {
            k7::db::Field* logo = T.findField(QStringLiteral("LOGO"));
            // No picture in memory means the column is left as it is, not emptied. So a stored
            // logo that could not be decoded on loading survives a save of the other fields.
            if (logo && !s->logo.isNull()) {
                QByteArray bajty;
                QBuffer bufor(&bajty);
                bufor.open(QIODevice::WriteOnly);
                // A picture loaded from any format is stored as BMP. Loading detects the format
                // from the bytes, so rows holding another one still open.
                s->logo.save(&bufor, "BMP");
                logo->setValue(bajty);
            }
        }
        // Read back from the field, so the references are moved to exactly the value the row will
        // hold.
        const QString nowy = T.fieldByName(QStringLiteral("IDENT"))->asString();
        // The row and every reference to it change together; another desk's transaction on them is waited
        // for no longer than the lock timeout.
        ZapiszWTransakcji(
            db,
            [&] {
                T.post();
                // Stored documents, notes, purchases, book entries and group memberships keep their party.
                if (!stary_ident.isEmpty() && stary_ident != nowy)
                    PrzepnijOdwolania(db, strona, nowy, stary_ident);
            },
            QStringLiteral("Dane kontrahenta nie zostały zapisane i pozostają w oknie; spróbuj zapisać je "
                           "ponownie za chwilę."),
            true);
        // Runs after the transaction, so a save that failed does not leave the settings pointing
        // at a seller name that is not in the table.
        if (strona == Kartoteka::Sprzedawca && !stary_ident.isEmpty() && stary_ident != nowy)
            PrzemianujWEdytorze(stary_ident, nowy);
        // From here the form describes a stored row: a further save would edit it instead of
        // appending a second one, and would compare against the new identifier. The snapshot is
        // renewed so that closing does not ask about changes already stored.
        stary_ident = nowy;
        m_nowyWiersz = false;
        m_zapisany = true;
        m_praca.zapamietaj();
        return true;
    } catch (const std::exception& e) {
        // When the failure came before append or edit took effect, the table is still browsing and
        // has nothing to cancel.
        if (T.state() != k7::db::DataSetState::Browse)
            T.cancel();
        // Brings the table back to what the database holds. A failure here is swallowed so that
        // the error reported below is the one that stopped the save.
        try {
            T.refresh();
        } catch (...) {
        }
        ObslugaWyjatku(this, zrodlo, e, true);
        return false;
    }
}

// OK of the contractor form. Each refusal returns before accept, so the dialog closes only after a
// stored row. Sorting comes after the save, when the new or renamed row is already in the table.
void Tn_kontr::btnPrzywrocClick()
{
    if (DB_Ident->text().isEmpty()) {
        k7::messageBox(QStringLiteral("Uwaga!"), QStringLiteral("Pole 'Identyfikator' nie może być puste!"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    if (CzyIdentIstnieje()) {
        k7::messageBox(
            QStringLiteral("Uwaga!"),
            QStringLiteral("Kontrahent o takim identyfikatorze już istnieje!\nProszę wprowadzić inny "
                           "identyfikator."),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
        DB_Ident->setFocus();
        DB_Ident->selectAll();
        return;
    }
    // A refused save is reported and the form stays open with what the user typed.
    if (!ZapiszWiersz(QStringLiteral("btnPrzywrocClick()")))
        return;
    PoZapisie(this, QStringLiteral("btnPrzywrocClick()"),
              [&] { m_tab.SortujKontrahentow(QStringLiteral(" lower( ident ) ")); });
    accept();
}

void Tn_kontr::Panel1Click()
{
    reject();
}

// Looks up the towns of a complete postal code and offers them in the town box. Only a text of six
// characters, such as "00-950", starts a search; a shorter or longer one leaves the list as it
// was.
void Tn_kontr::DB_KodExit()
{
    const QString kod = DB_Kod->text();
    if (kod.size() != 6)
        return;
    try {
        k7::db::Connection& db3 = *m_okno->Engine->DB3;
        db3.close();
        db3.open();
        k7::db::Query& Q = *m_okno->Engine->Kody;
        Q.close();
        Q.setSql(QStringLiteral("SELECT * FROM KODY WHERE KOD = :KOD"));
        Q.paramByName(QStringLiteral("KOD"))->setAsString(kod);
        Q.open();
        // Must be read before clear, which empties the edit line of the box together with its
        // items.
        const QString poprzedni = DB_Miejsc->currentText();
        DB_Miejsc->clear();
        QString pierwszy;
        for (Q.first(); !Q.eof(); Q.next()) {
            const QString m = Q.fieldByName(QStringLiteral("MIEJSCOWOSC"))->asString();
            if (pierwszy.isEmpty())
                pierwszy = m;
            DB_Miejsc->addItem(m);
        }
        // Adding to an empty combo box selects the first item and puts it in the edit line. The
        // selection is dropped so that the text set next decides: a town already entered wins,
        // otherwise the first one found is offered, and with no match the box stays empty.
        DB_Miejsc->setCurrentIndex(-1);
        DB_Miejsc->setEditText(!poprzedni.isEmpty() ? poprzedni : pierwszy);
        Q.close();
        db3.close();
    } catch (...) {
        // No postal-code database: the town stays as typed.
    }
}

// Warns about a wrong tax number once per text. In the seller form Enter both finishes the field
// and starts the save, which calls this again; the remembered text keeps the second call silent.
void Tn_kontr::SprawdzNIP()
{
    // Enter and then leaving the field finish it twice: one warning for one text.
    if (DB_NIP->text() != DB_NIP->property("sprawdzony").toString())
        DB_NIPExit();
    DB_NIP->setProperty("sprawdzony", DB_NIP->text());
}

void Tn_kontr::DB_NIPExit()
{
    // Sellers have no country box: theirs is Poland.
    const QString kraj = DB_Kraj->isVisibleTo(this) ? DB_Kraj->text() : QString();
    if (!kartoteki::PoprawnyNIP(DB_NIP->text(), kraj))
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Numer NIP nie jest poprawny!"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// Only a warning: the number stays in the box and the save does not test it again.
void Tn_kontr::DBEdit7Exit()
{
    if (!kartoteki::PoprawnyPESEL(DBEdit7->text()))
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Numer PESEL nie jest poprawny!"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

void Tn_kontr::SpeedButton1Click()
{
    kartoteki::OtworzLink(kartoteki::RodzajLinku::Email, DB_Email->text());
}
void Tn_kontr::SpeedButton2Click()
{
    kartoteki::OtworzLink(kartoteki::RodzajLinku::GG, DB_GG->text());
}
void Tn_kontr::SpeedButton3Click()
{
    kartoteki::OtworzLink(kartoteki::RodzajLinku::WWW, DB_WWW->text());
}
void Tn_kontr::SpeedButton4Click()
{
    kartoteki::OtworzLink(kartoteki::RodzajLinku::Skype, DB_SKYPE->text());
}

// ================================================================= the seller editor

Tn_kontr1::Tn_kontr1(TTabKartoteki& tab, QWidget* owner) : Tn_kontr(tab, owner)
{
    setWindowTitle(QStringLiteral("Sprzedawcy"));
    // Hiding is not enough, as the loops over child widgets also find hidden ones. Setting an
    // invalid value removes the column property, so these boxes are neither loaded, checked nor
    // saved. Labels and the group of defaults have no such property and are just hidden.
    for (QWidget* w : m_tylkoKontrahent) {
        w->setVisible(false);
        w->setProperty(KolumnaProp, QVariant());
    }
    // The base grid has 12 rows of fields and one for the defaults, so the seller's rows start at
    // 13. The logo box beside them spans all four.
    const int wiersz = m_siatka->rowCount();
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBEdit3 = new QLineEdit(this);
    DBEdit4 = new QLineEdit(this);
    DBEdit5 = new QLineEdit(this);
    // These boxes have no entry in the base list of fields; the column property alone makes load
    // and save handle them. The numbering box gets none here, because FormShow fills it and the
    // save binds it for a moment.
    DBEdit3->setProperty(KolumnaProp, QStringLiteral("NR_DOWODU"));
    DBEdit4->setProperty(KolumnaProp, QStringLiteral("DOWOD_DATA"));
    DBEdit5->setProperty(KolumnaProp, QStringLiteral("DOWOD_WYDAWCA"));
    DBEdit4->setToolTip(QStringLiteral("Data w formacie YYYY-MM-DD\r\nnp. 2001-07-15"));
    DBEdit4->setProperty(DataProp, QStringLiteral("Data"));
    // Left, a date typed is written as it is kept and one that is no date (31.02.2020) is refused at once,
    // as the tax number is; left for "OK" or "Anuluj", the save refuses it or the close asks (a box shown
    // as the button is pressed would swallow the click).
    connect(DBEdit4, &QLineEdit::editingFinished, this, k7::events::bind(DBEdit4, this, [this] {
                const QWidget* dokad = QApplication::focusWidget();
                k7::readDateText(DBEdit4, QStringLiteral("Data"), dokad != btnPrzywroc && dokad != Panel1);
            }));
    m_siatka->addWidget(new QLabel(QStringLiteral("ID Numeracji"), this), wiersz, 0);
    m_siatka->addWidget(DBLookupComboBox1, wiersz, 1);
    m_siatka->addWidget(new QLabel(QStringLiteral("Nr dowodu"), this), wiersz + 1, 0);
    m_siatka->addWidget(DBEdit3, wiersz + 1, 1);
    m_siatka->addWidget(new QLabel(QStringLiteral("Data"), this), wiersz + 2, 0);
    m_siatka->addWidget(DBEdit4, wiersz + 2, 1);
    m_siatka->addWidget(new QLabel(QStringLiteral("Organ wydajacy dowód"), this), wiersz + 3, 0);
    m_siatka->addWidget(DBEdit5, wiersz + 3, 1);

    gbLogo = new QGroupBox(QStringLiteral("Logo sprzedawcy"), this);
    // The fixed size has to be set first: the button below is placed by it, and DopasujLogo later
    // fits the picture into it.
    gbLogo->setFixedSize(260, 150);
    dbimgLogo = new QLabel(gbLogo);
    // The label stretches its picture to its own size, so the proportions hold only because
    // PokazLogo gives the label a rectangle of the right shape.
    dbimgLogo->setScaledContents(true);
    SpeedButton5 = new QToolButton(gbLogo);
    SpeedButton5->setText(QStringLiteral("Wczytaj logo"));
    SpeedButton5->adjustSize();
    SpeedButton5->move((gbLogo->width() - SpeedButton5->width()) / 2,
                       gbLogo->height() - SpeedButton5->height() - 6);
    m_siatka->addWidget(gbLogo, wiersz, 3, 4, 2, Qt::AlignLeft | Qt::AlignTop);
    k7::onClick(SpeedButton5, this, [this] { btnWczytajLogoClick(); });
    resize(860, 560);
}

k7::db::Table& Tn_kontr1::Tabela() const
{
    return *m_okno->Engine->Sprzedawcy;
}

// Unlike the contractor form, this one saves on Enter. In the company name and account number
// boxes the key belongs to the text, so there the base handler gets it.
void Tn_kontr1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter saves, but not inside the multi-line fields.
        if (!qobject_cast<QPlainTextEdit*>(focusWidget())) {
            btnPrzywrocClick();
            return;
        }
    }
    Tn_kontr::keyPressEvent(event);
}

// Replaces the base version instead of extending it, so the common steps, including the
// already-checked marks and stary_ident, are repeated here and must be kept in step with it. The
// boxes for defaults are left alone, since sellers do not have them.
void Tn_kontr1::FormShow()
{
    k7::db::Table& T = Tabela();
    if (!T.isActive())
        T.open();
    m_nowyWiersz = !tryb_edycji || T.isEmpty();
    // The numbering schemes offered.
    k7::db::Table& N = *m_okno->Engine->Numeracje;
    if (!N.isActive())
        N.open();
    DBLookupComboBox1->clear();
    // The loop below counts the rows held in memory, so all of them have to be fetched first or
    // the list of schemes could be short.
    N.fetchAll();
    for (int r = 0; r < N.rowCount(); ++r)
        DBLookupComboBox1->addItem(
            N.valueAt(r, N.fieldByName(QStringLiteral("ID_NUMERACJI"))->index()).toString());
    WczytajPola();
    DB_NIP->setProperty("sprawdzony", DB_NIP->text());
    DBEdit7->setProperty("sprawdzony", DBEdit7->text());
    // Adding the items has selected the first one, which must not pass for the user's choice. A
    // new row, or a stored scheme that is no longer in the list, ends with no selection, and the
    // save then asks for one.
    DBLookupComboBox1->setCurrentIndex(
        m_nowyWiersz
            ? -1
            : DBLookupComboBox1->findText(T.fieldByName(QStringLiteral("ID_NUMERACJI"))->asString()));
    // The only numbering there is needs no choosing.
    if (DBLookupComboBox1->currentIndex() < 0 && DBLookupComboBox1->count() == 1)
        DBLookupComboBox1->setCurrentIndex(0);
    // Emptied first, so a picture from the seller shown before is neither displayed for this row
    // nor saved into it.
    logo = QImage();
    if (!m_nowyWiersz)
        if (k7::db::Field* f = T.findField(QStringLiteral("LOGO")))
            logo = QImage::fromData(f->value().toByteArray());
    PokazLogo();
    DB_KodExit();
    DB_Ident->setFocus();
    stary_ident = m_nowyWiersz ? QString() : T.fieldByName(QStringLiteral("IDENT"))->asString();
}

// OK of the seller form. The numbering scheme is required and a new identifier must not be taken
// yet; both are tested before ZapiszWiersz touches the table.
void Tn_kontr1::btnPrzywrocClick()
{
    if (DB_Ident->text().isEmpty()) {
        k7::messageBox(QStringLiteral("Uwaga!"), QStringLiteral("Pole 'Identyfikator' nie może być puste!"),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    if (DBLookupComboBox1->currentText().isEmpty()) {
        k7::messageBox(QStringLiteral("Uwaga!"), QStringLiteral("Prosze wybrac ID numeracji."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        DBLookupComboBox1->setFocus();
        return;
    }
    // As in the contractor form, only a new row is looked up, in a freshly opened query, because
    // an edited seller would be found under its own name.
    if (m_nowyWiersz) {
        k7::db::Query& Q = *m_okno->Engine->Q_sident;
        Q.close();
        Q.open();
        if (Q.findRow(QStringLiteral("IDENT"), {DB_Ident->text()}) >= 0) {
            k7::messageBox(QStringLiteral("Uwaga!"),
                           QStringLiteral("BŁĄD: Sprzedawca o takim identyfikatorze już istnieje! Proszę "
                                          "wprowadzić inny identyfikator."),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            DB_Ident->setFocus();
            return;
        }
    }
    // The numbering scheme goes in with the other fields.
    DBLookupComboBox1->setProperty(KolumnaProp, QStringLiteral("ID_NUMERACJI"));
    const bool zapisany = ZapiszWiersz(QStringLiteral("btnPrzywrocClick()"));
    DBLookupComboBox1->setProperty(KolumnaProp, QVariant());
    if (!zapisany)
        return;
    // A successful save has already replaced stary_ident with the stored identifier. It is used to
    // put the seller list back on this row, since sorting may move it.
    const QString nowy = stary_ident;
    PoZapisie(this, QStringLiteral("btnPrzywrocClick()"), [&] {
        m_tab.SortujSprzedawcow(QStringLiteral("ident"));
        m_okno->Engine->L_Sprzedawcy->locate(QStringLiteral("IDENT"), nowy);
    });
    accept();
}

void Tn_kontr1::Panel1Click()
{
    reject();
}

// Takes a picture into memory only; the row gets it with the next successful save. Cancelling the
// file choice or picking a file that cannot be read leaves the current logo in place.
void Tn_kontr1::btnWczytajLogoClick()
{
    k7::messageBox(
        QStringLiteral("Info!"),
        QStringLiteral("Preferowane rozszerzenie pliku to *.bmp.\n preferowany rozmiar: 200x100 pikseli."),
        k7::MessageIcon::Information, k7::MessageButton::Ok);
    const QString plik = k7::MessageService::instance().openFileName(
        QStringLiteral("Wczytaj logo"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Obrazy (*.bmp *.jpg *.gif *.png *.BMP *.JPG *.GIF *.PNG)"));
    if (plik.isEmpty())
        return;
    // Three failures end the same way: no value, a null image and an exception all lead to the
    // message below.
    std::optional<QImage> obraz;
    try {
        obraz = WczytajObraz(plik);
    } catch (const std::exception&) {
        // A damaged picture is refused like an unreadable one.
    }
    if (!obraz || obraz->isNull()) {
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Nie można odczytać obrazu z pliku ") + plik,
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    logo = *obraz;
    dbimgLogo->setEnabled(true);
    PokazLogo();
}

// Gives the rectangle of a picture scaled into the frame with its proportions kept. With a 260x150
// frame and a button 22 high, W is 252 and H is 150 - 22 - 24 = 104. A 504x126 picture has ratio
// 0.25, so it takes the full width and becomes 252x63 at (4, 35). A 100x208 one has ratio 2.08, so
// it takes the full height and becomes 50x104 at (105, 15).
QRect Tn_kontr1::DopasujLogo(QSize obraz, QSize ramka, int wysokoscPrzycisku)
{
    int w = obraz.width(), h = obraz.height();
    const int W = ramka.width() - 8, H = ramka.height() - wysokoscPrzycisku - 24;
    // An empty size is passed through unscaled, which also keeps the divisions below from dividing
    // by zero.
    if (w > 0 && h > 0) {
        if (double(h) / w > 0.5) {
            w = int(double(H) / h * w);
            h = H;
        } else {
            h = int(double(W) / w * h);
            w = W;
        }
    }
    const int left = (ramka.width() - w) / 2;
    // The picture never starts higher than 15 pixels from the top, where the title of the group
    // box is drawn.
    const int top = std::max(15, (ramka.height() - 16 - h) / 2);
    return QRect(left, top, w, h);
}

// Brings the label in line with the logo in memory and must be called after each change of it.
// Without a picture the label is cleared and hidden, so nothing of the previous one remains.
void Tn_kontr1::PokazLogo()
{
    if (logo.isNull()) {
        dbimgLogo->clear();
        dbimgLogo->hide();
        return;
    }
    dbimgLogo->setPixmap(QPixmap::fromImage(logo));
    dbimgLogo->setGeometry(DopasujLogo(logo.size(), gbLogo->size(), SpeedButton5->height()));
    dbimgLogo->show();
}
