#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "import/Przywracanie.h"

// A flat panel that serves as a button: white bold text, a frame, a darker colour under the mouse.
class TPanelPrzycisk : public QLabel
{
    Q_OBJECT
public:
    TPanelPrzycisk(const QString& tekst, QWidget* parent);
    void podswietl(bool on);
    bool podswietlony() const { return m_podswietlony; }

signals:
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_podswietlony = true;
};

// The start window of the import program: restore of an archive or the import of old tables.
class TMainWindow : public QWidget
{
    Q_OBJECT
public:
    // argumenty: the command line without the program's own name.
    explicit TMainWindow(const QStringList& argumenty, QWidget* parent = nullptr);

    TPanelPrzycisk* Panel4 = nullptr;       // "Przywróć dane z Kalvento 7"
    TPanelPrzycisk* Panel1 = nullptr;       // "Przywróć dane z Kalvento 6"
    TPanelPrzycisk* Panel2 = nullptr;       // "Przywróć dane z Kalvento 1-5"
    TPanelPrzycisk* SpeedButton2 = nullptr; // "Anuluj"

    void Panel4Click(QObject* Sender);
    void Panel1Click(QObject* Sender);
    void Panel2Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    // With "-fe" and a program path: starts that program, once; the tool's window closes.
    void UruchomProgram();

    // The program folder: the database, the settings file and the main program's lock live there.
    QString KatalogProgramu;
    // Set when a restore or the import has ended the program's work.
    bool Zakonczony = false;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void przywroc(TWersjaArchiwum wersja);
    void zakoncz();
    QStringList m_argumenty;
    bool m_programUruchomiony = false; // the "-fe" program is started once
};
