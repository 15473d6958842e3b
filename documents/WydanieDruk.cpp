/*
 * Builds the goods-issue packing list and decides which rows go on it. The constructor sets the
 * fixed layout first, then binds the three row columns to pozycjeWD and hooks in the row filter.
 * Wczytaj has to run before a preview or print, since it fills the heading with the number, the
 * dates and both parties. The rows are not copied at that point: they come from pozycjeWD while
 * the report runs, so the ticked lines must still be there then.
 */
#include "documents/WydanieDruk.h"

#include "common/NazwaStrony.h"
#include "data/DB_Engine_FireBird.h"
#include "documents/DrukDokumentow.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "printouts/ElementyWydruku.h"

namespace {

// Reads the row on which ds stands and does not move it. The block has three lines whichever
// fields are empty, so the tax number stays on the third.
QStringList blokFirmy(k7::db::DataSet& ds)
{
    auto pole = [&](const char* n) { return ds.fieldByName(QLatin1String(n))->asString(); };
    const QString nazwa = NazwaStrony(pole("FIRMA"), pole("NAZWISKO"));
    QString adres = pole("ULICA");
    // The comma goes in only after a street: "Polna 1" gives "Polna 1, 00-001 Warszawa", no street
    // gives "00-001 Warszawa".
    if (!adres.isEmpty())
        adres += QStringLiteral(", ");
    adres += pole("KOD") + QLatin1Char(' ') + pole("MIEJSCOWOSC");
    return {nazwa, adres, QStringLiteral("NIP: ") + pole("NIP")};
}

} // namespace

TQR_Wydanie::TQR_Wydanie(TForm_Engine_FireBird& engine) : m_engine(engine)
{
    Uklad();
    // FormCreate: the bindings.
    QRSubDetail1.setDataSet(engine.pozycjeWD);
    for (D* d : {&QRDBText1, &QRDBText2, &QRDBText3})
        d->setDataSet(engine.pozycjeWD);
    QRDBText1.setDataField(QStringLiteral("LP"));
    QRDBText2.setDataField(QStringLiteral("NAZWA"));
    QRDBText3.setDataField(QStringLiteral("ILOSC"));
    // The lambda holds this object's address, so the object must stay where it is as long as its
    // report can run.
    QRSubDetail1.setBeforePrint([this](k7::report::Band&, bool& drukuj) { QRSubDetail1BeforePrint(drukuj); });
}

void TQR_Wydanie::Uklad()
{
    QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
    QuickRep1.page().setMargins(100, 127, 100, 127);
    QFont bazowa(QStringLiteral("Calibri"), 10);
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QuickRep1.setFont(bazowa);
    const QString T = QStringLiteral("Tahoma");

    QRBand1.setHeightMm(61.1);
    druk::napis(QRLabel1, QStringLiteral("SPECYFIKACJA TOWAROWA (PACKLIST)"), 0, 0.5, 15, true, T);
    druk::napis(QRLabel2, QStringLiteral("DO FAKTURY NR"), 0, 9.0, 12, true, T);
    druk::napis(QRDBText4, 38.1, 9.0, 12, true, T);
    druk::napis(QRLabel3, QStringLiteral("Z DNIA"), 0, 15.3, 12, true, T);
    druk::napis(QRDBText5, 38.1, 15.3, 12, true, T);
    druk::napis(QRLabel4, QStringLiteral("Wystawiono:"), 150, 0.5, 10, false, T);
    QRLabel4.setAlignment(Qt::AlignRight);
    QRLabel4.setAlignToBand(true);
    druk::napis(qrlblDataWydruku, 150, 4.8, 10, false, T);
    qrlblDataWydruku.setAlignment(Qt::AlignRight);
    qrlblDataWydruku.setAlignToBand(true);
    // A starting caption only: Wczytaj leaves it alone, so another copy mark has to be set on this
    // label from outside.
    druk::napis(TypDokumentu, QStringLiteral("Oryginał"), 150, 11.1, 12, true, T);
    TypDokumentu.setAlignment(Qt::AlignRight);
    TypDokumentu.setAlignToBand(true);
    druk::ramka(QRShape1, 0, 28.0, 82.5, 6.1);
    druk::napis(QRLabel5, QStringLiteral("Sprzedawca"), 1.5, 28.6, 11, true, T);
    QRLabel5.setFontItalic(true);
    druk::ramka(QRShape2, 107.4, 28.0, 82.5, 6.1);
    druk::napis(QRLabel6, QStringLiteral("Nabywca"), 108.9, 28.6, 11, true, T);
    QRLabel6.setFontItalic(true);
    druk::pole(QRMemo1, 0.5, 36.5, 82.0, 21.4, 9, Qt::AlignLeft, false, T, true);
    druk::pole(QRMemo2, 108.0, 36.5, 82.0, 21.4, 9, Qt::AlignLeft, false, T, true);

    ChildBand1.setParentBand(&QRBand1);
    ChildBand1.setHeightMm(10.6);
    ChildBand1.frame().bottom = true;
    druk::pole(QRLabel7, 0, 4.5, 17.2, 0, 10, Qt::AlignHCenter, true, QStringLiteral("Calibri"));
    QRLabel7.setCaption(QStringLiteral("Numer"));
    druk::napis(QRLabel8, QStringLiteral("Nazwa towaru"), 19.1, 4.5, 10, true, QStringLiteral("Calibri"));
    druk::pole(QRLabel9, 169.3, 4.5, 18.5, 0, 10, Qt::AlignHCenter, true, QStringLiteral("Calibri"));
    QRLabel9.setCaption(QStringLiteral("Ilość"));

    QRSubDetail1.setHeightMm(6.1);
    // Each row column repeats the left edge and width of its heading cell, so move both together.
    // The name column ends at 19.1 + 148.4 = 167.5, just short of the quantity at 169.3.
    druk::pole(QRDBText1, 0, 0.8, 17.2, 0, 10, Qt::AlignHCenter, false, QStringLiteral("Calibri"));
    druk::pole(QRDBText2, 19.1, 0.8, 148.4, 0, 10, Qt::AlignLeft, false, QStringLiteral("Calibri"));
    druk::pole(QRDBText3, 169.3, 0.8, 18.5, 0, 10, Qt::AlignHCenter, false, QStringLiteral("Calibri"));

    QRBand3.setHeightMm(34.4);
    QRBand3.frame().top = true;
    druk::napis(QRLabel10, QStringLiteral("Towar odebrałem(-am)"), 0, 3.7, 10, false, T);
    druk::linia(QRShape3, 16.9, 21.7, 40.5);
    druk::linia(QRShape4, 133.3, 21.7, 40.5);
    // Centred under its signature line: 11.9 + 50.5 / 2 and 16.9 + 40.5 / 2 both give 37.15. The
    // right-hand pair meets at 153.55 in the same way.
    druk::pole(QRLabel11, 11.9, 25.1, 50.5, 9, 9, Qt::AlignHCenter, false, T, true);
    QRLabel11.setLines({QStringLiteral("Osoba upoważniona do odbioru towaru")});
    druk::pole(QRLabel12, 128.3, 25.1, 50.5, 9, 9, Qt::AlignHCenter, false, T, true);
    QRLabel12.setLines({QStringLiteral("Osoba upoważniona do wydania towaru")});
}

void TQR_Wydanie::Wczytaj(const QString& numer, const QDate& dataWystawienia)
{
    QRDBText4.setCaption(numer);
    QRDBText5.setCaption(wydruk::DataWydruku(dataWystawienia));
    QRMemo1.setLines(blokFirmy(*m_engine.Sprzedawcy));
    QRMemo2.setLines(blokFirmy(*m_engine.Kontrahenci));
    qrlblDataWydruku.setCaption(wydruk::DataWydruku(QDate::currentDate()));
}

void TQR_Wydanie::QRSubDetail1BeforePrint(bool& drukuj)
{
    drukuj = m_engine.pozycjeWD->fieldByName(QStringLiteral("WYDANO"))->asInteger() == 1;
}
