/*
 * Draws charts of monthly net sales, either for one chosen year or for every year that has dated
 * invoices. Opening the dialog runs the query of years, which feeds the combo and later drives the
 * loop over all years; hiding it closes that query. The preview button checks the choices, creates
 * a report and runs each ticked chart on it in turn, then discards the report. The one-year chart
 * fills the report's own Series1, while the collective charts switch that off and add one series
 * of twelve points per year.
 */
#include "reports/Dlg_Wykres.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/SchemaWidoki.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "reports/QR_Wykresy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// Invoices without an issue date belong to no year and no month.
const QString ZapytanieLat = QStringLiteral("select distinct extract(year from DATA_WYST) from FAKTURY "
                                            "where DATA_WYST is not null order by 1");

// Net sums of the months of one year, in złoty: each invoice's net as the register files it (its rate rows
// converted at its rate and unit, each rounded to the grosz), added up.
const QString SumaMiesiecy = QStringLiteral("sum(") + NettoFakturyWZlotych(QStringLiteral("FKT")) +
                             QStringLiteral(")");

void info(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Info!"), tekst, k7::MessageIcon::Information, k7::MessageButton::Ok);
}

// The year the combo shows, as the number the statements bind.
QVariant rokZ(const QString& tekst)
{
    // Blanks around the number are dropped, so " 2024 " gives 2024, while an empty text or "20x4"
    // throws instead of binding 0 as the year.
    bool ok = false;
    const int rok = tekst.trimmed().toInt(&ok);
    if (!ok)
        throw k7::EConvertError(QStringLiteral("„%1” nie jest poprawnym rokiem.").arg(tekst));
    return rok;
}

} // namespace

TDlg_Wykres::TDlg_Wykres(TForm_Engine_FireBird& engine, QWidget* owner)
    : QDialog(owner), ibcqrySelectYear(engine.DB, ZapytanieLat), dsSelectYear(&ibcqrySelectYear),
      m_engine(engine)
{
    setObjectName(QStringLiteral("Dlg_Wykres"));
    setWindowTitle(QStringLiteral("Ustawienia wykresu"));
    setModal(true);

    chkWkrRoczneZestawienie = new QCheckBox(QStringLiteral("roczne zestawienie"), this);
    chkWkrRoczneZestawienie->setChecked(true);
    Label1 = new QLabel(QStringLiteral("wybierz rok do zestawienia:"), this);
    dblkcbbSelectYear = new k7::DataLookupComboBox(this);
    dblkcbbSelectYear->setListSource(&dsSelectYear);
    // The years query gives its column no alias, and Firebird names such a column EXTRACT. An
    // alias added there must be repeated here and in the list field.
    dblkcbbSelectYear->setKeyField(QStringLiteral("EXTRACT"));
    dblkcbbSelectYear->setListField(QStringLiteral("EXTRACT"));
    dblkcbbSelectYear->setMinimumWidth(120);
    chkZbiorczyWkrSlupkowy = new QCheckBox(QStringLiteral("zestawienie zbiorcze wykres słupkowy"), this);
    Label2 = new QLabel(QStringLiteral("sposób grupowania wykresów słupkowych:"), this);
    cbbBarType = new QComboBox(this);
    // The order matters: WykresZbiorczy casts the index of the chosen entry straight to
    // GrupowanieSlupkow.
    cbbBarType->addItems({QStringLiteral("każdy osobno"), QStringLiteral("obok siebie"),
                          QStringLiteral("jeden na drugim"), QStringLiteral("jeden na drugim (procentowo)")});
    cbbBarType->setCurrentIndex(0);
    // Matches the bar chart box, which starts unticked; its click handler switches the combo on
    // and off from then on.
    cbbBarType->setEnabled(false);
    chkZbiorczyWkrLiniowy = new QCheckBox(QStringLiteral("zestawienie zbiorcze wykres liniowy"), this);
    btnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    btnZamknij = new QPushButton(QStringLiteral("Anuluj"), this);
    btnPodglad->setAutoDefault(false);
    btnZamknij->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setColumnMinimumWidth(0, 16);
    g->addWidget(chkWkrRoczneZestawienie, 0, 0, 1, 3);
    g->addWidget(Label1, 1, 1);
    g->addWidget(dblkcbbSelectYear, 1, 2);
    g->setRowMinimumHeight(2, 8);
    g->addWidget(chkZbiorczyWkrSlupkowy, 3, 0, 1, 3);
    g->addWidget(Label2, 4, 1);
    g->addWidget(cbbBarType, 4, 2);
    g->setRowMinimumHeight(5, 8);
    g->addWidget(chkZbiorczyWkrLiniowy, 6, 0, 1, 3);
    v->addLayout(g);
    v->addSpacing(8);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(btnPodglad);
    h->addWidget(btnZamknij);
    v->addLayout(h);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The filter passes single-character keys of these controls to dblkcbbSelectYearKeyPress, so
    // Escape closes the dialog from whichever of them has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{cbbBarType, dblkcbbSelectYear, chkWkrRoczneZestawienie,
                                                      chkZbiorczyWkrSlupkowy, chkZbiorczyWkrLiniowy})
        w->installEventFilter(this);
    k7::onClick(chkWkrRoczneZestawienie, this, [this] { chkWkrRoczneZestawienieClick(); });
    k7::onClick(chkZbiorczyWkrSlupkowy, this, [this] { chkZbiorczyWkrSlupkowyClick(); });
    k7::onClick(btnPodglad, this, [this] { btnPodgladClick(); });
    k7::onClick(btnZamknij, this, [this] { btnZamknijClick(); });
}

// Defined where TQR_Wykresy is complete, as the owning pointer needs it to delete the report.
TDlg_Wykres::~TDlg_Wykres() = default;

void TDlg_Wykres::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // An exception must not escape into Qt's event loop. If the years query fails to open, the
    // error is shown and the dialog stays up; btnPodgladClick then finds the query inactive and
    // reports that there is no data.
    try {
        FormShow();
    } catch (const std::exception& ex) {
        k7::showException(ex);
    }
}

// Closing the query here covers every way of hiding the dialog, not just the cancel button.
void TDlg_Wykres::hideEvent(QHideEvent* e)
{
    FormClose();
    QDialog::hideEvent(e);
}

bool TDlg_Wykres::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Arrows and function keys carry no text, so they skip the handler and reach the control
        // as usual.
        if (t.size() == 1) {
            QChar k = t.front();
            dblkcbbSelectYearKeyPress(k);
            // A nulled character is the handler's sign that it used the key; returning true keeps
            // the control from seeing it too.
            if (k.isNull())
                return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TDlg_Wykres::FormShow()
{
    // Opened at each show, so years of newly stored invoices appear. The query sorts ascending, so
    // last() lands on the latest year: of 2022, 2023 and 2024 the combo starts at 2024. With no
    // dated invoices nothing is preselected.
    ibcqrySelectYear.open();
    ibcqrySelectYear.last();
    if (!ibcqrySelectYear.isEmpty())
        dblkcbbSelectYear->setKeyValue(ibcqrySelectYear.field(0)->value());
}

void TDlg_Wykres::FormClose()
{
    ibcqrySelectYear.close();
}

void TDlg_Wykres::chkWkrRoczneZestawienieClick()
{
    dblkcbbSelectYear->setEnabled(chkWkrRoczneZestawienie->isChecked());
}

void TDlg_Wykres::chkZbiorczyWkrSlupkowyClick()
{
    cbbBarType->setEnabled(chkZbiorczyWkrSlupkowy->isChecked());
}

// Character 27 is Escape. Key is changed in place to tell eventFilter that the press was consumed;
// other characters are left as they are.
void TDlg_Wykres::dblkcbbSelectYearKeyPress(QChar& Key)
{
    if (Key == QChar(27)) {
        Key = QChar();
        close();
    }
}

void TDlg_Wykres::btnZamknijClick()
{
    close();
}

void TDlg_Wykres::btnPodgladClick()
{
    if (!chkWkrRoczneZestawienie->isChecked() && !chkZbiorczyWkrSlupkowy->isChecked() &&
        !chkZbiorczyWkrLiniowy->isChecked()) {
        info(QStringLiteral("Nie wybrano rodzaju wykresu!"));
        return;
    }
    // Covers both a years query that failed to open and one without rows. The collective charts
    // loop over this query, so they would otherwise preview a report with no series.
    if (!ibcqrySelectYear.isActive() || ibcqrySelectYear.isEmpty()) {
        info(QStringLiteral("Brak danych w celu sporządzenia wykresów!"));
        return;
    }
    try {
        if (!QR_Wykresy)
            QR_Wykresy = std::make_unique<TQR_Wykresy>(m_engine);
        // The ticked charts share one report and run in this order, so each must set up the series
        // it needs rather than rely on a fresh state.
        if (chkWkrRoczneZestawienie->isChecked())
            WykresRoczneZestawienie(this);
        if (chkZbiorczyWkrSlupkowy->isChecked())
            ZbiorczyWykresSlupkowy(this);
        if (chkZbiorczyWkrLiniowy->isChecked())
            ZbiorczyWykresLiniowy(this);
    } catch (...) {
        // What the chart methods do not report ends the click quietly.
    }
    // Every click works on a fresh report.
    QR_Wykresy.reset();
}

// Needs QR_Wykresy to exist, which btnPodgladClick ensures. Without a chosen year it reports that
// and returns, and the other ticked charts still get their turn.
void TDlg_Wykres::WykresRoczneZestawienie(QObject*)
{
    const QString rok = dblkcbbSelectYear->currentText();
    if (rok.isEmpty()) {
        info(QStringLiteral("Nie wybrano roku dla zestawienia!"));
        return;
    }
    try {
        // The year's text was read above, so reopening the query and moving its cursor cannot
        // change which year is charted.
        ibcqrySelectYear.close();
        ibcqrySelectYear.open();
        ibcqrySelectYear.last();
        QR_Wykresy->QRLabel1.setCaption(QStringLiteral("Sprzedaż w roku ") + rok);
        k7::db::Query& Q = QR_Wykresy->ibcqrySumaNetto;
        Q.close();
        Q.setConnection(m_engine.DB);
        // Column 2 is the month, so the rows come in calendar order. A month without invoices
        // yields no row at all.
        Q.setSql(QStringLiteral("select ") + SumaMiesiecy +
                 QStringLiteral(", extract (month from FKT.DATA_WYST) as MIESIAC from FAKTURY FKT "
                                "where extract (year from FKT.DATA_WYST) = :ROK "
                                "group by extract (month from FKT.DATA_WYST) order by 2"));
        Q.paramByName(QStringLiteral("ROK"))->setValue(rokZ(rok));
        Q.open();
        QR_Wykresy->WczytajSeries1();
        QR_Wykresy->Series1().aktywna = true;
        QR_Wykresy->QuickRep1.preview();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("WykresRoczneZestawienie()"), e, true);
    }
}

void TDlg_Wykres::ZbiorczyWykresSlupkowy(QObject*)
{
    WykresZbiorczy(true, QStringLiteral("ZbiorczyWykresSlupkowy()"));
}

void TDlg_Wykres::ZbiorczyWykresLiniowy(QObject*)
{
    WykresZbiorczy(false, QStringLiteral("ZbiorczyWykresLiniowy()"));
}

// Shared by both collective charts: slupki selects bars or lines, and origin is the method name
// given in the error report. It dereferences QR_Wykresy, so the report must have been created
// first.
void TDlg_Wykres::WykresZbiorczy(bool slupki, const QString& origin)
{
    TQR_Wykresy& R = *QR_Wykresy;
    try {
        k7::db::Query Q(m_engine.DB);
        Q.setSql(
            QStringLiteral("select ") + SumaMiesiecy +
            QStringLiteral(" as SUMA, extract (year from FKT.DATA_WYST) as ROK, "
                           "extract (month from FKT.DATA_WYST) as MIESIAC from FAKTURY FKT "
                           "where extract (year from FKT.DATA_WYST) = :ROK "
                           "group by extract (year from FKT.DATA_WYST), extract (month from FKT.DATA_WYST) "
                           "order by 2, 3"));
        R.QRLabel1.setCaption(QStringLiteral("Zbiorcze zestawienie sprzedaży"));
        // One statement serves all years; each pass closes it, binds the next year and opens it
        // again. The years come in ascending order, so the series are added oldest first.
        for (ibcqrySelectYear.first(); !ibcqrySelectYear.eof(); ibcqrySelectYear.next()) {
            const QString rok = ibcqrySelectYear.field(0)->asString();
            Q.close();
            Q.paramByName(QStringLiteral("ROK"))->setValue(rokZ(rok));
            Q.open();
            // A combo with nothing selected has index -1, which the cast below must not receive;
            // the first entry, "każdy osobno", is taken instead.
            if (cbbBarType->currentIndex() < 0)
                cbbBarType->setCurrentIndex(0);
            SeriaWykresu& s = R.DodajSerie(rok, slupki ? TypSerii::Slupki : TypSerii::Linia);
            if (slupki) {
                s.grupowanie = GrupowanieSlupkow(cbbBarType->currentIndex());
                s.szerokoscSlupka = 90;
            }
            Q.first();
            // Walks the months alongside the sorted rows, so every year gets twelve points. With
            // rows for months 1 and 3, month 1 takes its sum and advances, month 2 sees a row for
            // 3 and gets 0.0, month 3 takes its sum, and 4 to 12 get 0.0 at the end of the data.
            // The match relies on the query's order by month.
            for (int m = 1; m <= 12; ++m) {
                if (!Q.eof() && Q.fieldByName(QStringLiteral("MIESIAC"))->asInteger() == m) {
                    s.punkty.push_back(
                        {double(m), Q.fieldByName(QStringLiteral("SUMA"))->asFloat(), NazwaMiesiaca(m)});
                    Q.next();
                } else {
                    s.punkty.push_back({double(m), 0.0, NazwaMiesiaca(m)});
                }
            }
            s.aktywna = true;
        }
        // The one-year chart may have activated Series1 earlier in the same click, and its year
        // would then be drawn among the collective series.
        R.Series1().aktywna = false;
        R.QuickRep1.preview();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, origin, e, true);
    }
    // Also after a failure, so that the next chart starts from the design series alone.
    R.ZwolnijSerie();
}
