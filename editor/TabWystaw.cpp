// The "Wystaw" tab itself: its construction, the editor state the data module reads over it, the column
// layout of the lines grid and the placing of the copy count.

#include "editor/TabWystaw.h"

#include "common/Util.h"
#include "editor/Form_Faktury_Expo.h"
#include "platform/dataset/DataSource.h"
#include "platform/system/Exception.h"
#include "printouts/StanDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The editor state that the data module's line arithmetic reads, over the tab's controls and the
// window's options.
class StanEdytoraZakladki : public IStanEdytora
{
public:
    // Holds a reference to the tab and reads its controls on each call, so answers follow what the
    // user has set at that moment. The object is created in the tab's initializer list, while the
    // control pointers are still null, so nothing may query it before BudujWystaw has run.
    explicit StanEdytoraZakladki(const TTabWystaw& tab) : m_tab(tab) {}
    int Precyzja() const override { return Opcje().precyzja; }
    bool LiczOdNetto() const override { return m_tab.checkLiczOdNetto->isChecked(); }
    bool WersjaMagazynowa() const override { return Opcje().wersjaMagazynowa; }
    // A plain member of the tab, not a control; btnNowaClick resets it to false for each new
    // document.
    bool FlagaWydruku() const override { return m_tab.flaga_wydruku; }
    bool DomyslnyVat() const override { return Opcje().domyslnyVat; }
    QString TekstDomyslnegoVat() const override { return Opcje().stawkaDomyslnegoVat; }

private:
    // Asks the settings service anew for every query and keeps no copy here. The window's services
    // must therefore be in place before the first query.
    UstawieniaProgramu Opcje() const { return m_tab.Okno().Uslugi().ustawienia->Ustawienia(); }

    const TTabWystaw& m_tab;
};

} // namespace

TTabWystaw::TTabWystaw(TForm_MainFaktury& okno, QWidget* parent)
    : QWidget(parent), m_okno(okno), m_stanEdytora(std::make_unique<StanEdytoraZakladki>(*this))
{
    // Has to come first: the lines below dereference the controls it creates.
    BudujWystaw();
    // The settings keys find these controls by name.
    CB_FormaPl->setObjectName(QStringLiteral("CB_FormaPl"));
    CB_Sprzedawcy->setObjectName(QStringLiteral("CB_Sprzedawcy"));
    CB_TerminPl->setObjectName(QStringLiteral("CB_TerminPl"));
    ED_Tekst->setObjectName(QStringLiteral("ED_Tekst"));
    checkBezNapisu->setObjectName(QStringLiteral("checkBezNapisu"));
    checkCzysc->setObjectName(QStringLiteral("checkCzysc"));
    checkDrukujKurs->setObjectName(QStringLiteral("checkDrukujKurs"));
    checkLiczOdNetto->setObjectName(QStringLiteral("checkLiczOdNetto"));
    checkMs->setObjectName(QStringLiteral("checkMs"));
    checkOrgKopia->setObjectName(QStringLiteral("checkOrgKopia"));
    checkOrgKopia2->setObjectName(QStringLiteral("checkOrgKopia2"));
    checkOrgKopiaX->setObjectName(QStringLiteral("checkOrgKopiaX"));
    checkPominNazw->setObjectName(QStringLiteral("checkPominNazw"));
    checkWplacono->setObjectName(QStringLiteral("checkWplacono"));
    chkDataSprzedazy->setObjectName(QStringLiteral("chkDataSprzedazy"));
    chkSlownie->setObjectName(QStringLiteral("chkSlownie"));
    varnel->setObjectName(QStringLiteral("varnel"));
    // Hidden store for the number of the previous advance invoice. ObrazDokumentu reads its text,
    // so a change here counts as an unsaved change.
    edtPoprzedniaFktZal = new QLineEdit(this);
    edtPoprzedniaFktZal->setVisible(false);
    // Empty at this point; PolaczZdarzeniaEdytora fills it with one action per entry of
    // KolumnyPozycji.
    Popup_Pozycje = new QMenu(this);
    DataSource4 = new k7::db::DataSource(this);
    DBGrid_Pozycje->setDataSource(DataSource4);
}

// Defined here because the header only forward-declares TForm_Faktury_Expo, and the unique_ptr
// needs the complete type to delete it.
TTabWystaw::~TTabWystaw() = default;

TForm_Faktury_Expo& TTabWystaw::FormaExpo()
{
    // Later calls return the same form, so whatever state it holds carries over from one use to
    // the next.
    if (!m_formaExpo)
        m_formaExpo = std::make_unique<TForm_Faktury_Expo>(m_okno);
    return *m_formaExpo;
}

// ---------------------------------------------------------------- column layout of the lines grid

void TTabWystaw::WczytajKolumny()
{
    // A missing layout file is no error: the grid keeps the columns it already has.
    const QString plik = KatalogProgramu() + QStringLiteral("Columns/MainPozycje.col");
    if (QFile::exists(plik))
        DBGrid_Pozycje->loadColumns(plik);
}

void TTabWystaw::ZapiszKolumny()
{
    // Must stay the same path that WczytajKolumny reads.
    const QString plik = KatalogProgramu() + QStringLiteral("Columns/MainPozycje.col");
    // Unlike a missing file on loading, a failed write is reported, as an exception the caller has
    // to expect.
    if (!DBGrid_Pozycje->saveColumns(plik))
        throw k7::EInOutError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(plik));
}

void TTabWystaw::UstawMenuKolumn()
{
    const QList<QAction*> pozycjeMenu = Popup_Pozycje->actions();
    const QList<k7::GridColumn> kolumny = DBGrid_Pozycje->columns();
    // Actions and columns are paired by position, not by name, and the loop stops at the shorter
    // list: 13 columns with 10 actions set ten ticks. An empty menu is left alone.
    for (int i = 0; i < kolumny.size() && i < pozycjeMenu.size(); ++i) {
        pozycjeMenu[i]->setCheckable(true);
        pozycjeMenu[i]->setChecked(kolumny[i].visible);
    }
}

void TTabWystaw::UlozLiczbeKopii()
{
    // The copy count stands in the blank gap of "Oryginał +               kopię".
    const QFontMetrics fm(checkOrgKopiaX->font());
    QStyleOptionButton opcja;
    opcja.initFrom(checkOrgKopiaX);
    // The button's text starts after the round indicator and its spacing, both of which depend on
    // the style. With 13 and 6 pixels and a prefix 60 wide, x below is 79.
    const int znacznik = checkOrgKopiaX->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opcja) +
                         checkOrgKopiaX->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opcja);
    const int x = znacznik + fm.horizontalAdvance(QStringLiteral("Oryginał + "));
    // Width of the run of spaces alone, less 2 pixels. Both strings must match the radio button's
    // text, or the box covers its words.
    const int luka = fm.horizontalAdvance(QStringLiteral("Oryginał +               ")) -
                     fm.horizontalAdvance(QStringLiteral("Oryginał + ")) - 2;
    // A narrow font could leave too little room for the number, so a gap of 25 still gives a box
    // 30 wide.
    const QSize rozmiar(qMax(luka, 30), ComboBox8->sizeHint().height());
    ComboBox8->setGeometry(x, 0, rozmiar.width(), rozmiar.height());
    // Keeps the row at least as tall as the box laid over it.
    checkOrgKopiaX->setMinimumHeight(rozmiar.height());
    ComboBox8->raise();
}

void TTabWystaw::Skaluj(float skala_dpi)
{
    // The type shrinks as the scale grows, and the fraction is dropped: 1.0 gives 8, 1.25 gives 6,
    // 1.5 gives 5. Above 8 the result is 0, which the qMax below lifts to 1, since a point size
    // must be positive. The scale must not be zero.
    const int rozmiar = int(8.0f / skala_dpi);
    for (QWidget* w : std::initializer_list<QWidget*>{checkWplacono, chkSlownie, DateTimePicker1,
                                                      DateTimePicker3, DateTimePicker2, checkDuplikat,
                                                      CB_Rodzaj_Tmp, checkProforma, ED_Tekst}) {
        QFont f = w->font();
        f.setPointSize(qMax(1, rozmiar));
        w->setFont(f);
    }
    // Widths grow with the scale; the layouts place the controls, so only their minimum widths change.
    for (QWidget* w : std::initializer_list<QWidget*>{chkSlownie, checkWplacono, Label23, chkDataSprzedazy}) {
        // Measured after the loop above, because chkSlownie and checkWplacono have just changed
        // font. A hint of 100 at scale 1.25 gives g = 25 and a minimum of 125; at scale 1 or less
        // the minimum stays as it was.
        const int szer = w->sizeHint().width();
        const int g = int(szer * skala_dpi - szer);
        if (g > 0)
            w->setMinimumWidth(szer + g);
    }
}

void TTabWystaw::PoRozlaczeniu()
{
    ED_NrFaktury->clear();
    // These boxes also hold typed text and a tooltip, which are blanked along with the items.
    // Setting text in code does not emit textEdited, so the change handlers do not run here.
    for (QComboBox* c : {CB_Sprzedawcy, CB_Kontrahenci}) {
        c->clear();
        c->setEditText(QString());
        c->setToolTip(QString());
    }
    CB_Towary->clear();
}

// Only copies from the controls and computes nothing, so the totals must already be shown. Fields
// of s not assigned here keep the caller's values.
void TTabWystaw::OpiszDokument(StanDokumentu& s) const
{
    s.rodzaj = CB_Rodzaj->currentText();
    s.rodzajIndeks = CB_Rodzaj->currentIndex();
    s.numer = ED_NrFaktury->text();
    // The pickers' numbers do not follow the order of the dates: 2 is the due date and 3 the sale
    // date.
    s.dataWystawienia = DateTimePicker1->date();
    s.terminPlatnosci = DateTimePicker2->date();
    s.dataSprzedazy = DateTimePicker3->date();
    s.miejsce = ED_MiejscWyst->text();
    s.formaPlatnosci = CB_FormaPl->currentText();
    s.terminTekst = CB_TerminPl->currentText();
    s.waluta = CB_Waluta->currentText();
    s.kurs = ED_Kurs->text();
    // Amounts go over as the displayed text, not as the numeric totals kept in suma_netto and its
    // siblings.
    s.netto = ED_Netto->text();
    s.vat = ED_VAT->text();
    s.brutto = ED_Brutto->text();
    s.slownie = ED_Slownie->text();
    s.wplacono = ED_Wplacono->text();
    s.pozostalo = ED_Pozostalo->text();
    s.zamowienie = ED_Zamowienie->text();
    s.uwagi = ED_Uwagi->text();
    s.tekst = ED_Tekst->text();
    s.osobaWystawiajaca = ED_ImieNazwS->text();
    s.osobaOdbierajaca = ED_ImieNazwK->text();
    s.sprzedawca = CB_Sprzedawcy->currentText();
    s.proforma = checkProforma->isChecked();
    s.duplikat = checkDuplikat->isChecked();
    s.miesiacSprzedazy = checkMs->isChecked();
    s.drukujKurs = checkDrukujKurs->isChecked();
    s.drukujWplacono = checkWplacono->isChecked();
    s.pominNazwisko = checkPominNazw->isChecked();
    s.liczOdNetto = checkLiczOdNetto->isChecked();
    s.slownieWidoczne = chkSlownie->isChecked();
    s.dataSprzedazyWidoczna = chkDataSprzedazy->isChecked();
    // checkOrgKopia is not tested: the last branch covers it, and also the case where no button is
    // checked.
    if (checkBezNapisu->isChecked())
        s.formaKopii = FormaKopii::BezNapisu;
    else if (checkOrgKopia2->isChecked())
        s.formaKopii = FormaKopii::OryginalKopia;
    else if (checkOrgKopiaX->isChecked())
        s.formaKopii = FormaKopii::OryginalPlus;
    else
        s.formaKopii = FormaKopii::OryginalIKopia;
    // Filled for every copy form, not just OryginalPlus.
    s.liczbaKopii = kontrolki::liczbaKopii(ComboBox8->currentText());
    s.czysc = checkCzysc->isChecked();
}
