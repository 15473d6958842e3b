#pragma once

// The payment demand "WEZWANIE DO ZAPŁATY": one invoice (with the interest its dialog worked out), or a
// table of the invoices selected in the basic list, one contractor's and in one currency, each with
// its interest, and their total in figures and words. Created and freed with the demand dialog.

#include "platform/report/Report.h"
#include "printouts/PoleDaty.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "data/Naleznosc.h"

#include <optional>

class TForm_MainFaktury;
namespace k7::db {
class Connection;
class Query;
}

// The invoice of a one-invoice demand as one reading states it: its header and what is paid and due on
// it, all of the document of one identity.
struct FakturaWezwania
{
    QString numer;
    std::optional<qint64> tozsamosc;
    QDate dataWystawienia, dataPlatnosci;
    double netto = 0, brutto = 0;
    QString waluta, miejsce;
    Naleznosc naleznosc;
};
// Reads the invoice stored under `numer`; none when none is. The identity is read before and after what is
// due, so that a number given to another document meanwhile never mixes their figures.
std::optional<FakturaWezwania> CzytajFaktureWezwania(k7::db::Connection& db, const QString& numer);

// One row of a list demand: what the interest is worked out from.
struct WierszWezwania
{
    double pozostalo = 0;
    QDate dataPlatnosci;
};
// The interest of each row and the total to pay (rounded remaining amounts plus the interest).
struct SumaWezwania
{
    QList<double> odsetki;
    double suma = 0;
};
SumaWezwania PoliczWezwanie(const QList<WierszWezwania>& wiersze, bool zOdsetkami, double stawka,
                            const QDate& dataDo);

class TQR_Wezwanie
{
public:
    explicit TQR_Wezwanie(TForm_MainFaktury& okno);
    ~TQR_Wezwanie();

    using L = k7::report::Label;
    using D = k7::report::DBText;
    using T = k7::report::BandType;
    using Sh = k7::report::Shape;

    k7::report::Report QRLWezw2{QStringLiteral("QRLWezw2")};

    k7::report::Band QRBand5{&QRLWezw2, QStringLiteral("QRBand5"), T::PageHeader};
    L qrlblMiejscowoscData{&QRBand5, QStringLiteral("qrlblMiejscowoscData")};
    k7::report::DBImage QRImage1{&QRBand5, QStringLiteral("QRImage1")};

    k7::report::Band QRBand3{&QRLWezw2, QStringLiteral("QRBand3"), T::Title};
    L qrlblOstateczne{&QRBand3, QStringLiteral("qrlblOstateczne")};
    L QRLabel2{&QRBand3, QStringLiteral("QRLabel2")};

    k7::report::Band ChildBand1{&QRLWezw2, QStringLiteral("ChildBand1"), T::Child};
    Sh QRShape1{&ChildBand1, QStringLiteral("QRShape1")};
    L QRLabel4{&ChildBand1, QStringLiteral("QRLabel4")};
    k7::report::Memo QRMemo2{&ChildBand1, QStringLiteral("QRMemo2")};
    Sh QRShape2{&ChildBand1, QStringLiteral("QRShape2")};
    L QRLabel5{&ChildBand1, QStringLiteral("QRLabel5")};
    k7::report::Memo QRMemo3{&ChildBand1, QStringLiteral("QRMemo3")};

    k7::report::Band ChildBand2{&QRLWezw2, QStringLiteral("ChildBand2"), T::Child};
    L QRLabel6{&ChildBand2, QStringLiteral("QRLabel6")};

    k7::report::Band QRChildBand3{&QRLWezw2, QStringLiteral("QRChildBand3"), T::GroupHeader};
    L QRLabel7{&QRChildBand3, QStringLiteral("QRLabel7")};
    L QRLabel8{&QRChildBand3, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRChildBand3, QStringLiteral("QRLabel9")};
    L qrlblOdsetkiOd{&QRChildBand3, QStringLiteral("qrlblOdsetkiOd")};
    L qrlblOdsetkiDo{&QRChildBand3, QStringLiteral("qrlblOdsetkiDo")};
    L qrlblNaKwote{&QRChildBand3, QStringLiteral("qrlblNaKwote")};

    k7::report::Band QRSubDetail1{&QRLWezw2, QStringLiteral("QRSubDetail1"), T::SubDetail};
    D qrdbtxtNR_FAKTURY{&QRSubDetail1, QStringLiteral("qrdbtxtNR_FAKTURY")};
    wydruk::PoleDaty qrdbtxtDATA_WYST{&QRSubDetail1, QStringLiteral("qrdbtxtDATA_WYST")};
    L qrdbtxtPOZOSTALO1{&QRSubDetail1, QStringLiteral("qrdbtxtPOZOSTALO1")};
    wydruk::PoleDaty qrdbtxtDATA_WYST1{&QRSubDetail1, QStringLiteral("qrdbtxtDATA_WYST1")};
    L qrlblDoDniaOdsetki{&QRSubDetail1, QStringLiteral("qrlblDoDniaOdsetki")};
    L qrlblOdsetkiNaKwote{&QRSubDetail1, QStringLiteral("qrlblOdsetkiNaKwote")};

    k7::report::Band QRBand2{&QRLWezw2, QStringLiteral("QRBand2"), T::GroupFooter};
    L QRLabel10{&QRBand2, QStringLiteral("QRLabel10")};
    L QRLabelSuma{&QRBand2, QStringLiteral("QRLabelSuma")};
    L QRLabel11{&QRBand2, QStringLiteral("QRLabel11")};
    L QRLabel3{&QRBand2, QStringLiteral("QRLabel3")};

    k7::report::Band QRBand4{&QRLWezw2, QStringLiteral("QRBand4"), T::Summary};
    L QRLabel12{&QRBand4, QStringLiteral("QRLabel12")};
    L DBNr_faktury{&QRBand4, QStringLiteral("DBNr_faktury")};
    L QRLabel13{&QRBand4, QStringLiteral("QRLabel13")};
    L DBDataW{&QRBand4, QStringLiteral("DBDataW")};
    L QRLabel14{&QRBand4, QStringLiteral("QRLabel14")};
    L QRLabel15{&QRBand4, QStringLiteral("QRLabel15")};
    L qrdbtxtNETTO{&QRBand4, QStringLiteral("qrdbtxtNETTO")};
    L QRLabel16{&QRBand4, QStringLiteral("QRLabel16")};
    L qrdbtxtBRUTTO1{&QRBand4, QStringLiteral("qrdbtxtBRUTTO1")};
    L PozostaloLabel{&QRBand4, QStringLiteral("PozostaloLabel")};
    L qrdbtxtPOZOSTALO{&QRBand4, QStringLiteral("qrdbtxtPOZOSTALO")};

    k7::report::Band QRChildBand4{&QRLWezw2, QStringLiteral("QRChildBand4"), T::Child};
    L QRLabel17{&QRChildBand4, QStringLiteral("QRLabel17")};
    L OdsetkiOd{&QRChildBand4, QStringLiteral("OdsetkiOd")};
    L QRLabel18{&QRChildBand4, QStringLiteral("QRLabel18")};
    L OdsetkiDo{&QRChildBand4, QStringLiteral("OdsetkiDo")};
    L LiczbaDni{&QRChildBand4, QStringLiteral("LiczbaDni")};
    L QRLabel19{&QRChildBand4, QStringLiteral("QRLabel19")};
    L OdsetkiWys{&QRChildBand4, QStringLiteral("OdsetkiWys")};
    L QRLabel20{&QRChildBand4, QStringLiteral("QRLabel20")};
    L QRLabel21{&QRChildBand4, QStringLiteral("QRLabel21")};
    L KwotaOdsetek{&QRChildBand4, QStringLiteral("KwotaOdsetek")};

    k7::report::Band QRChildBand2{&QRLWezw2, QStringLiteral("QRChildBand2"), T::Child};
    L QRLabel22{&QRChildBand2, QStringLiteral("QRLabel22")};
    L Termin{&QRChildBand2, QStringLiteral("Termin")};
    L QRLabel23{&QRChildBand2, QStringLiteral("QRLabel23")};
    L DBBank{&QRChildBand2, QStringLiteral("DBBank")};
    L qrlblNrRachunkuBankowego{&QRChildBand2, QStringLiteral("qrlblNrRachunkuBankowego")};
    L QRLabel24{&QRChildBand2, QStringLiteral("QRLabel24")};
    L qrlblOdsetki{&QRChildBand2, QStringLiteral("qrlblOdsetki")};
    L QRLabel25{&QRChildBand2, QStringLiteral("QRLabel25")};

    k7::report::Band QRChildBand1{&QRLWezw2, QStringLiteral("QRChildBand1"), T::Child};
    k7::report::Memo QRMemo1{&QRChildBand1, QStringLiteral("QRMemo1")};

    k7::report::Band QRBand6{&QRLWezw2, QStringLiteral("QRBand6"), T::PageFooter};

    // The to-date in the short date format, printed in every row; the interest of each row.
    QString data_do;
    int nr_wiersza = 0;
    QList<double> lista_odsetek;

    // Fills the demand; false when the selection was refused or the fill failed (nothing to print). The
    // one-invoice form prints `jedna`, the invoice as its dialog read it for this output, and nothing read
    // of it elsewhere.
    bool Wczytaj(bool odsetki, const QString& stawka, bool ostateczne, const QDate& dataDo,
                 const QDate& termin, const QStringList& stopka, const FakturaWezwania* jedna = nullptr);

    void QRLWezw2BeforePrint();
    void QRSubDetail1BeforePrint();

    // "Wezwanie do zapłaty", the contractor and the day: the print job's and the PDF file's name.
    QString TytulWezwania() const { return m_tytul; }

private:
    void Uklad();
    bool WczytajListe(bool odsetki, const QString& stawka, const QDate& dataDo);
    void Logo();

    TForm_MainFaktury& m_okno;
    std::unique_ptr<k7::db::Query> ibcqryDaneDoWezwanie;
    QString m_walutaFaktury;
    QString m_tytul;
    // List form: what is still due on each listed invoice, by number.
    QHash<QString, double> m_doZaplaty;
};
