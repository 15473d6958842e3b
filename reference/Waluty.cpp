/*
 * Downloads a table of exchange rates, checks it and hands the rates to the dialog and to files
 * beside the program. btnPobierzClick finds the table's address and fetches it; Pobrano has
 * Sprawdz parse the bytes through CzytajTabele, and a table that is complete and not empty is
 * saved as waluty.xml and passed to Przyjmij. That method writes waluty.ini and fills the currency
 * list. PrzetworzTabele joins the same path with a table read from disk. lista_kursow and
 * CB_Waluta keep the same order, so one index serves both. Closing the dialog makes the editor
 * load its currencies again.
 */
#include "reference/Waluty.h"

#include "common/Util.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLString.hpp>

namespace xc = xercesc;

namespace waluty {

// Fallback for both address settings, Adres1 and Adres2. Paths are appended to it as they are, so
// the closing slash matters, and an address put in the settings needs one too.
const char* const DomyslnyAdres = "http://www.nbp.pl/kursy/";

namespace {

// XMLCh holds UTF-16 units, hence the cast. Null is an ordinary input: the DOM returns it as the
// node value of an element, and it becomes an empty string here.
QString Tekst(const XMLCh* s)
{
    return s ? QString::fromUtf16(reinterpret_cast<const char16_t*>(s)) : QString();
}

// External entities resolve to nothing: the parser never opens a file or an address named by the table.
class BezZewnetrznych : public xc::EntityResolver
{
public:
    xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        static const XMLByte pusty[] = {0};
        // The parser takes ownership of the returned source and deletes it, so it must come from
        // new. The last argument, false, keeps it from deleting the static buffer as well.
        return new xc::MemBufInputSource(pusty, 0, "pusty", false);
    }
};

// Carries no data: CzytajTabele throws and catches it itself, to leave its try block with the
// result still unset.
struct BladTabeli
{
};

// Counts errors instead of throwing, so parse() returns and the caller decides by the count.
// HandlerBase would ignore an error and throw on a fatal one; warnings keep its default and are
// not counted.
class Bledy : public xc::HandlerBase
{
public:
    void error(const xc::SAXParseException&) override { ++liczba; }
    void fatalError(const xc::SAXParseException&) override { ++liczba; }
    int liczba = 0;
};

// No real table nests deeper than a few levels; a deeper tree is refused rather than walked.
constexpr int MaksymalnaGlebokosc = 64;

// The value of an element is the text of its first child; an entity reference there gives its text.
QString Wartosc(const xc::DOMNode* n)
{
    const xc::DOMNode* c = n->getFirstChild();
    if (!c)
        return QString();
    // The parser is told to keep entity references as nodes. Such a node has no value of its own,
    // so its text has to be collected from below it.
    if (c->getNodeType() == xc::DOMNode::ENTITY_REFERENCE_NODE)
        return Tekst(c->getTextContent());
    // For text this is the text itself; if the first child is an element the value is null and the
    // result is empty, which the callers then refuse.
    return Tekst(c->getNodeValue());
}

// A rate must be a positive number ("," or "." as the separator), nothing else around it.
std::optional<double> KursZTekstu(QString w)
{
    w = w.trimmed();
    w.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = w.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || v > 1e9)
        return std::nullopt;
    return v;
}

// Walks the tree with an explicit stack: depth costs memory of its own, never the call stack. A row
// that does not read cleanly (a rate or multiplier that is no number, an empty code, a row left
// unfinished) makes the whole table unreadable.
struct Spacer
{
    // CzytajTabele fills this struct by position, so the order of the first three members matters.
    // The list belongs to the caller and may hold part of a table after a failure.
    std::vector<_kurs_waluty>& lista;
    // May be null when the caller does not want the raw texts. Otherwise each finished row adds
    // four entries: multiplier, code, rate and an empty one as separator.
    QStringList* wartosci;
    // The row being read: set by "przelicznik", emptied once "kurs_sredni" has been stored. Having
    // a value therefore means that a row is open.
    std::optional<_kurs_waluty> biezacy;
    bool blad = false;

    void Element(const xc::DOMNode* n)
    {
        // The elements of a row must come as multiplier, code, rate. For 1, "USD", "4,0215" the
        // first opens the row, the second names it and the third stores and closes it. Other
        // elements are passed over, though their children are still visited.
        const QString nazwa = Tekst(n->getNodeName());
        if (nazwa == QLatin1String("przelicznik")) {
            const QString w = Wartosc(n);
            if (biezacy)
                blad = true; // the former row has no rate
            bool ok = false;
            const int przelicznik = w.trimmed().toInt(&ok);
            if (!ok || przelicznik <= 0)
                blad = true;
            // The row is opened even after an error, with 0 if the number did not read; blad is
            // set by then, so the table is refused anyway.
            biezacy = _kurs_waluty{};
            biezacy->przelicznik = przelicznik;
            if (wartosci)
                *wartosci << w;
        } else if (nazwa == QLatin1String("kod_waluty")) {
            // A code outside an open row is skipped without an error, and so is a rate below.
            if (biezacy) {
                biezacy->kod = Wartosc(n).trimmed();
                if (biezacy->kod.isEmpty())
                    blad = true;
                if (wartosci)
                    *wartosci << biezacy->kod;
            }
        } else if (nazwa == QLatin1String("kurs_sredni")) {
            if (biezacy) {
                const QString w = Wartosc(n);
                const std::optional<double> kurs = KursZTekstu(w);
                // The empty code is tested again because a rate may arrive before any code has
                // been seen.
                if (!kurs || biezacy->kod.isEmpty())
                    blad = true;
                // The zero stands in just for a rate that failed, and then blad already condemns
                // the table, so it does not reach a caller.
                biezacy->kurs = kurs.value_or(0.0f);
                lista.push_back(*biezacy);
                biezacy.reset();
                if (wartosci)
                    *wartosci << w << QString();
            }
        }
    }

    // False when the table cannot be taken whole.
    bool Czytaj(const xc::DOMNode* korzen)
    {
        std::vector<std::pair<const xc::DOMNode*, int>> stos{{korzen, 0}};
        while (!stos.empty() && !blad) {
            // Taken by value, since pop_back on the next line destroys the pair a reference would
            // point to.
            const auto [n, glebokosc] = stos.back();
            stos.pop_back();
            // The root has depth 0, so a node at depth 64 is still read and one at 65 refuses the
            // table.
            if (glebokosc > MaksymalnaGlebokosc)
                return false;
            const auto typ = n->getNodeType();
            // Entity references are not read as elements but are descended into, so rows supplied
            // through an entity count as well. Text, comments and other nodes are dropped by the
            // continue.
            if (typ == xc::DOMNode::ELEMENT_NODE)
                Element(n);
            else if (typ != xc::DOMNode::ENTITY_REFERENCE_NODE && typ != xc::DOMNode::DOCUMENT_NODE)
                continue;
            // Children pushed last first, so they are handled in document order.
            for (const xc::DOMNode* c = n->getLastChild(); c; c = c->getPreviousSibling())
                stos.emplace_back(c, glebokosc + 1);
        }
        // A row still open here had a multiplier but no rate before the document ended.
        return !blad && !biezacy;
    }
};

} // namespace

// An empty optional means unreadable; an empty vector means a well-formed document without a
// single rate, and callers must tell the two apart. wartosci may be null, and after a refusal it
// can hold the texts read up to that point.
std::optional<std::vector<_kurs_waluty>> CzytajTabele(const QByteArray& xml, QStringList* wartosci)
{
    // Xerces counts these calls, so this pair can nest inside the one TDlg_Waluty holds, and the
    // function also works without a dialog.
    xc::XMLPlatformUtils::Initialize();
    std::optional<std::vector<_kurs_waluty>> wynik;
    {
        // The inner block exists for this object: the parser and its document must be destroyed
        // before Terminate below.
        xc::XercesDOMParser parser;
        // The parser keeps plain pointers to this object, the error handler and the security
        // manager, so they must live until parsing is done.
        BezZewnetrznych resolver;
        Bledy bledy;
        xc::SecurityManager bezpieczenstwo;
        // Stops entities that multiply one another. Going past the limit is a fatal error, which
        // Bledy counts, so the table is refused.
        bezpieczenstwo.setEntityExpansionLimit(1000);
        parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
        // Names are compared as written in the file, so an element with a prefix would not match
        // in Spacer::Element.
        parser.setDoNamespaces(false);
        parser.setDoSchema(false);
        parser.setLoadExternalDTD(false);
        parser.setLoadSchema(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setSkipDTDValidation(true);
        // Wartosc and Spacer::Czytaj both have a branch for these nodes; change the setting and
        // those branches together.
        parser.setCreateEntityReferenceNodes(true);
        parser.setSecurityManager(&bezpieczenstwo);
        parser.setEntityResolver(&resolver);
        parser.setErrorHandler(&bledy);
        try {
            xc::MemBufInputSource zrodlo(reinterpret_cast<const XMLByte*>(xml.constData()),
                                         XMLSize_t(xml.size()), "waluty.xml", false);
            parser.parse(zrodlo);
            if (bledy.liczba == 0 && parser.getErrorCount() == 0 && parser.getDocument()) {
                std::vector<_kurs_waluty> lista;
                if (!Spacer{lista, wartosci, std::nullopt}.Czytaj(parser.getDocument()))
                    throw BladTabeli();
                // EUR and USD first: each is moved to the front when it is reached.
                for (size_t i = 0; i < lista.size(); ++i) {
                    // Going through A, USD, B, EUR: USD moves up at index 1, giving USD, A, B,
                    // EUR, and EUR at index 3, giving EUR, USD, A, B. The one met later ends up
                    // first. A move shifts just the entries before i, so none is skipped, and the
                    // others keep their order.
                    const QString kod = lista[i].kod.toUpper();
                    if (kod == QLatin1String("EUR") || kod == QLatin1String("USD")) {
                        // A copy, because erase on the next line overwrites or destroys the
                        // element.
                        _kurs_waluty k = lista[i];
                        lista.erase(lista.begin() + long(i));
                        lista.insert(lista.begin(), k);
                    }
                }
                // Set as the last step, so every exception caught below leaves the result empty.
                wynik = std::move(lista);
            }
        } catch (const xc::XMLException&) {
        } catch (const xc::DOMException&) {
        } catch (const xc::SAXException&) {
        } catch (const BladTabeli&) {
        }
    }
    xc::XMLPlatformUtils::Terminate();
    return wynik;
}

void ZapiszPlikWalut(const QString& plik, const std::vector<_kurs_waluty>& kursy, const QDate& data)
{
    // One read and one write of the file for the whole table.
    QList<k7::IniValue> w;
    // Three values for each rate and five fixed ones: two rates make 2 * 3 + 5 = 11.
    w.reserve(qsizetype(kursy.size()) * 3 + 5);
    // Counts the table's rates without the zloty, which has section 0 to itself. With Ilosc = 2
    // the currency sections are 0, 1 and 2.
    w.append({QStringLiteral("Ogolne"), QStringLiteral("Ilosc"), QString::number(kursy.size())});
    w.append({QStringLiteral("Ogolne"), QStringLiteral("Data"), k7::dateToStr(data)});
    w.append({QStringLiteral("0"), QStringLiteral("Kod"), QStringLiteral("PLN")});
    w.append({QStringLiteral("0"), QStringLiteral("Przelicznik"), QStringLiteral("1")});
    w.append({QStringLiteral("0"), QStringLiteral("Kurs"), QStringLiteral("1")});
    for (size_t i = 0; i < kursy.size(); ++i) {
        // Shifted by one because section 0 is PLN, so kursy[0] goes to section "1".
        const QString s = QString::number(i + 1);
        w.append({s, QStringLiteral("Kod"), kursy[i].kod});
        w.append({s, QStringLiteral("Przelicznik"), QString::number(kursy[i].przelicznik)});
        w.append({s, QStringLiteral("Kurs"), k7::floatToStr(Zaokraglij(double(kursy[i].kurs), 4))});
    }
    k7::IniFile(plik).writeStrings(w);
}

} // namespace waluty

TDlg_Waluty::TDlg_Waluty(TForm_MainFaktury* okno) : QDialog(okno), m_okno(okno)
{
    setWindowTitle(QStringLiteral("Kursy walut"));
    setModal(true);
    // The date picker names the day and the month in Polish, whatever the system's language.
    setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    // Holds the library for as long as the dialog lives; m_xerces records success so that the
    // destructor releases it just then. A failure is reported, and the dialog is still built.
    try {
        xc::XMLPlatformUtils::Initialize();
        m_xerces = true;
    } catch (const xc::XMLException&) {
        k7::showMessage(QStringLiteral("Nie można uruchomić czytnika tabel kursów walut."));
    }
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    chkArch = new QCheckBox(QStringLiteral("Pobierz archiwalne kursy"), this);
    dtp1 = new k7::DateEdit(QDate::currentDate(), this);
    dtp1->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    dtp1->setCalendarPopup(true);
    dtp1->setEnabled(false);
    btnPobierz = new QPushButton(QStringLiteral("Pobierz aktualne kursy"), this);
    // A button in a QDialog is auto-default unless told otherwise, so Enter in a field could start
    // a download.
    btnPobierz->setAutoDefault(false);
    Label1 = new QLabel(QStringLiteral("Pobieranie aktualizacji. Prosze czekać ..."), this);
    Label1->hide();
    CB_Waluta = new QComboBox(this);
    Kurs = new QLineEdit(this);
    Kurs->setReadOnly(true);
    g->addWidget(chkArch, 0, 0);
    g->addWidget(dtp1, 0, 1);
    g->addWidget(btnPobierz, 1, 0, 1, 2);
    g->addWidget(Label1, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Waluta"), this), 3, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(CB_Waluta);
    h->addWidget(Kurs, 1);
    g->addLayout(h, 3, 1);
    v->addLayout(g);
    auto* ramka = new QGroupBox(QStringLiteral("Informacja"), this);
    auto* rv = new QVBoxLayout(ramka);
    Info = new QLabel(ramka);
    rv->addWidget(Info);
    v->addWidget(ramka);
    // Hidden and in no layout: it just keeps the raw texts that Sprawdz read from the last table.
    Memo1 = new QPlainTextEdit(this);
    Memo1->hide();
    // A mouse user's way out besides Esc and the title bar.
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setAutoDefault(false);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(btnZamknij);
    v->addLayout(dol);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);
    k7::onClick(chkArch, this, [this] { chkArchClick(); });
    k7::onClick(btnPobierz, this, [this] { btnPobierzClick(); });
    k7::onClick(btnZamknij, this, [this] { reject(); });
    // Also fires while Przyjmij clears and refills the list, not just on the user's choice, so the
    // handler has to cope with having no current item.
    connect(CB_Waluta, &QComboBox::currentIndexChanged, this, [this] { CB_WalutaChange(); });
    resize(420, 300);
}

TDlg_Waluty::~TDlg_Waluty()
{
    if (m_xerces)
        xc::XMLPlatformUtils::Terminate();
}

int TDlg_Waluty::exec()
{
    // Refreshes the texts before each modal run, as the dialog object may be opened more than
    // once.
    FormShow();
    return QDialog::exec();
}

void TDlg_Waluty::FormShow()
{
    QString dzien = m_okno->Uslugi().edytor->DataKursow();
    // The editor's text may already carry the prefix. Its 13 characters are cut out here so that
    // the status bar, which adds its own, does not show it twice.
    const int i = int(dzien.indexOf(QLatin1String("Dane z dnia: ")));
    if (i >= 0)
        dzien.remove(i, 13);
    StatusBar->showMessage(QStringLiteral("Dane z dnia: ") + dzien);
    Info->setText(QStringLiteral("Kursy walut pobierane są z serwera\n") +
                  QStringLiteral("Narodowego Banku Polskiego.\n") +
                  QStringLiteral("Aktualizacja na serwerze odbywa \n") +
                  QStringLiteral("się w każdy dzień roboczy, pomiędzy\ngodziną 11:45 a godziną 12:15.\n"));
    // Brings the date field and the button caption in line with the check box, which keeps its
    // state between openings.
    chkArchClick();
}

void TDlg_Waluty::chkArchClick()
{
    if (chkArch->isChecked()) {
        dtp1->setEnabled(true);
        btnPobierz->setText(QStringLiteral("Pobierz archiwalne kursy"));
    } else {
        dtp1->setEnabled(false);
        // Not just for show: Przyjmij saves this date with the rates, so a current table must not
        // inherit an archive day chosen earlier.
        dtp1->setDate(QDate::currentDate());
        btnPobierz->setText(QStringLiteral("Pobierz aktualne kursy"));
    }
}

void TDlg_Waluty::btnPobierzClick()
{
    // An archive table is asked for by the date typed; one that is no date is refused by name first.
    if (!k7::acceptTypedDates(this))
        return;
    Label1->show();
    const k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
    // Adres1 is the base for the tables and the current page, while Adres2 below serves just the
    // archive's index. Both are read on each click, so a changed setting works without reopening
    // the dialog.
    adres_bazowy = ini.readString(QStringLiteral("Waluty"), QStringLiteral("Adres1"),
                                  QString::fromLatin1(waluty::DomyslnyAdres));
    Memo1->clear();
    k7::HttpClient http;
    // A body over this limit comes back with the status TooLarge, which ZaDuza turns into its own
    // message.
    http.setMaxBodySize(waluty::NajwiekszaTabela);
    if (chkArch->isChecked()) {
        const QString archiwum = ini.readString(QStringLiteral("Waluty"), QStringLiteral("Adres2"),
                                                QString::fromLatin1(waluty::DomyslnyAdres));
        const k7::HttpResponse spis = http.get(QUrl(archiwum + QStringLiteral("xml/dir.txt")));
        if (!spis.ok()) {
            k7::showMessage(QStringLiteral("Blad komponentu GetHTTP1"));
            Label1->hide();
            return;
        }
        const QDate d = dtp1->date();
        // Two digits each: 6 May 2024 gives 24, 05 and 06, so the search below looks for
        // "z240506".
        const QString yy = d.toString(QStringLiteral("yy")), mm = d.toString(QStringLiteral("MM")),
                      dd = d.toString(QStringLiteral("dd"));
        const QString tresc = QString::fromLatin1(spis.body);
        const int p = int(tresc.indexOf(QLatin1Char('z') + yy + mm + dd));
        if (p < 2) {
            k7::messageBox(QString(),
                           QStringLiteral("Nie znaleziono tablicy z dnia ") + yy + QLatin1Char('-') + mm +
                               QLatin1Char('-') + dd,
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return;
        }
        // Takes the three characters before the "z", the "z" and the six digits. From
        // "a085z240506" this gives "085z240506", and the request then asks for
        // "xml/a085z240506.xml".
        const QString nazwa = tresc.mid(p - 3, 10);
        const k7::HttpResponse tabela =
            http.get(QUrl(adres_bazowy + QStringLiteral("xml/a") + nazwa + QStringLiteral(".xml")));
        // ZaDuza must be called first: it reports an oversized table itself and returns true,
        // which keeps the general message from appearing as well.
        if (!ZaDuza(tabela) && !tabela.ok())
            k7::showMessage(QStringLiteral("Blad komponentu GetXML"));
        if (tabela.ok())
            Pobrano(tabela.body);
        Label1->hide();
        return;
    }
    const k7::HttpResponse strona = http.get(QUrl(adres_bazowy + QStringLiteral("KursyA.html")));
    if (!strona.ok()) {
        k7::showMessage(QStringLiteral("Blad komponentu GetHTTP"));
        Label1->hide();
        return;
    }
    const QString tresc = QString::fromLatin1(strona.body);
    const int p = int(tresc.indexOf(QLatin1String("xml/")));
    // Searched from p, so the end cannot lie before the start. The quote in the pattern ties it to
    // the end of a quoted link; the + 4 below takes in ".xml" but leaves the quote out.
    const int q = p < 0 ? -1 : int(tresc.indexOf(QLatin1String(".xml\""), p));
    // The link runs from "xml/" through ".xml"; a page without one leaves the base address alone.
    const QString link = p >= 0 && q >= 0 ? tresc.mid(p, q - p + 4) : QString();
    const k7::HttpResponse tabela = http.get(QUrl(adres_bazowy + link));
    if (!ZaDuza(tabela) && !tabela.ok())
        k7::showMessage(QStringLiteral("Blad komponentu GetXML"));
    if (tabela.ok())
        Pobrano(tabela.body);
    Label1->hide();
}

// Has a side effect: true also means that the user has already been told.
bool TDlg_Waluty::ZaDuza(const k7::HttpResponse& odpowiedz)
{
    if (odpowiedz.status != k7::HttpResponse::Status::TooLarge)
        return false;
    k7::showMessage(QStringLiteral("Pobrana tabela kursów jest większa niż jakakolwiek prawdziwa tabela, "
                                   "dotychczasowe kursy walut pozostają bez zmian."));
    return true;
}

void TDlg_Waluty::Pobrano(const QByteArray& tabela)
{
    // A refused table replaces nothing: the kept table and the rates stay as they were.
    const auto kursy = Sprawdz(tabela);
    if (!kursy)
        return;
    const QString plik = KatalogProgramu() + QStringLiteral("waluty.xml");
    // Written beside and renamed over the former file: a kill or a full disk never leaves half a table.
    QSaveFile f(plik);
    // If the file cannot be opened the saving is skipped, but the checked rates are still taken
    // over below.
    if (f.open(QIODevice::WriteOnly)) {
        f.write(tabela);
        f.commit();
    }
    Przyjmij(*kursy);
}

// Returns true once the rates have been taken over; a false result has already been explained to
// the user, here or in Sprawdz. Unlike Pobrano it does not write waluty.xml.
bool TDlg_Waluty::PrzetworzTabele(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        k7::showMessage(QStringLiteral("Nie znaleziono zapisanej tabeli kursów walut."));
        return false;
    }
    const auto kursy = Sprawdz(f.readAll());
    if (!kursy)
        return false;
    Przyjmij(*kursy);
    return true;
}

std::optional<std::vector<_kurs_waluty>> TDlg_Waluty::Sprawdz(const QByteArray& tabela)
{
    QStringList wartosci;
    auto kursy = waluty::CzytajTabele(tabela, &wartosci);
    // Done before the checks, so the texts of a refused table can be seen in Memo1 as far as they
    // were read.
    Memo1->setPlainText(wartosci.join(QLatin1Char('\n')));
    // A table that does not parse or lists no currency keeps the former rates.
    if (!kursy) {
        k7::showMessage(
            QStringLiteral("Pobrana tabela kursów jest nieczytelna, dotychczasowe kursy walut pozostają bez "
                           "zmian."));
        return std::nullopt;
    }
    if (kursy->empty()) {
        k7::showMessage(
            QStringLiteral("Pobrana tabela nie zawiera kursów walut, dotychczasowe kursy walut pozostają "
                           "bez zmian."));
        return std::nullopt;
    }
    return kursy;
}

void TDlg_Waluty::Przyjmij(const std::vector<_kurs_waluty>& kursy)
{
    // Must come before the list is touched: clearing and filling CB_Waluta calls CB_WalutaChange,
    // which looks its index up here.
    lista_kursow = kursy;
    CB_Waluta->clear();
    try {
        // The date stored is the one in the date field: today for a current table, the chosen day
        // for an archive one. A failed write is swallowed, so the dialog goes on with the new
        // rates.
        waluty::ZapiszPlikWalut(KatalogProgramu() + QStringLiteral("waluty.ini"), lista_kursow, dtp1->date());
    } catch (...) {
    }
    for (const _kurs_waluty& k : lista_kursow)
        CB_Waluta->addItem(k.kod);
    CB_Waluta->setCurrentIndex(0);
    // Called outright because the first addItem already made index 0 current, so setCurrentIndex
    // may change nothing and send no signal.
    CB_WalutaChange();
}

void TDlg_Waluty::CB_WalutaChange()
{
    const int i = CB_Waluta->currentIndex();
    // The index is -1 while the list is empty; the field then keeps its former text.
    if (i >= 0 && size_t(i) < lista_kursow.size())
        Kurs->setText(k7::floatToStrF(lista_kursow[size_t(i)].kurs, k7::FloatFormat::General, 15, 0));
}

void TDlg_Waluty::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDlg_Waluty::done(int r)
{
    // Esc, the close button and the title bar all end in reject(), which calls done(), so the
    // reload below happens however the dialog is closed, even if nothing was downloaded.
    QDialog::done(r);
    if (m_okno->Uslugi().edytor)
        m_okno->Uslugi().edytor->WczytajWaluty();
}
