/*
 * Lets the user pick an existing folder and puts it into a line edit that belongs to the caller.
 * At each show the edit's text places the tree, and moving in the tree or choosing a drive
 * refreshes Panel100. OK takes the panel's text, not the tree's selection, so the panel must be
 * kept current; closing the window another way leaves the edit as it was.
 */
#include "shell/OknoLokalizator.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TOknoLokalizator::TOknoLokalizator(QLineEdit* edit3, QWidget* owner) : QDialog(owner), m_edit3(edit3)
{
    setWindowTitle(QStringLiteral("Lokalizacja"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    resize(416, 438);

    auto* glowny = new QVBoxLayout(this);
    auto* grDysk = new QGroupBox(QStringLiteral("Wybierz dysk"), this);
    auto* d = new QVBoxLayout(grDysk);
    DrivePobierz = new QComboBox(grDysk);
    QStringList dyski;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !dyski.contains(v.rootPath()))
            dyski << v.rootPath();
    // The root is offered even if the volume list leaves it out; the sort below sets its final
    // place.
    if (!dyski.contains(QDir::rootPath()))
        dyski.prepend(QDir::rootPath());
    dyski.sort();
    DrivePobierz->addItems(dyski);
    d->addWidget(DrivePobierz);
    glowny->addWidget(grDysk);

    auto* grKatalog = new QGroupBox(QStringLiteral("Wybierz katalog"), this);
    auto* k = new QVBoxLayout(grKatalog);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    DirectoryPobierz = new QTreeView(grKatalog);
    DirectoryPobierz->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        DirectoryPobierz->hideColumn(c);
    DirectoryPobierz->header()->hide();
    k->addWidget(DirectoryPobierz);
    glowny->addWidget(grKatalog, 1);

    Panel100 = new QLabel(this);
    Panel100->setFrameShape(QFrame::StyledPanel);
    Panel100->setFrameShadow(QFrame::Sunken);
    Panel100->setTextInteractionFlags(Qt::TextSelectableByMouse);
    glowny->addWidget(Panel100);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    glowny->addWidget(btnOK, 0, Qt::AlignHCenter);

    // Connected after setModel, which gives the view a new selection model.
    connect(DirectoryPobierz->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TOknoLokalizator::DirectoryPobierzChange);
    connect(DrivePobierz, &QComboBox::activated, this, &TOknoLokalizator::DrivePobierzChange);
    connect(btnOK, &QPushButton::clicked, this, &TOknoLokalizator::btnOKClick);
}

void TOknoLokalizator::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TOknoLokalizator::FormShow()
{
    UstawFolder(m_edit3 ? m_edit3->text() : QString());
    // Called directly because currentChanged stays silent when the tree is already on that folder.
    DirectoryPobierzChange();
}

void TOknoLokalizator::UstawFolder(const QString& folder)
{
    QString f = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A folder that no longer exists: its nearest existing parent.
    QFileInfo info(f);
    // With /a/b/c stored and only /a left, the loop tries /a/b and stops at /a. A path that is its
    // own parent ends the climb and falls back to the home folder.
    while (!f.isEmpty() && !(info.exists() && info.isDir())) {
        const QString wyzej = info.absolutePath();
        if (wyzej == info.absoluteFilePath() || wyzej.isEmpty()) {
            f.clear();
            break;
        }
        f = wyzej;
        info = QFileInfo(f);
    }
    // A relative path that exists is not kept either: it would depend on the working directory.
    if (f.isEmpty() || info.isRelative())
        f = QDir::homePath();
    // cleanPath also drops the closing "/" that btnOKClick wrote earlier.
    const QModelIndex i = m_model->index(QDir::cleanPath(QFileInfo(f).absoluteFilePath()));
    DirectoryPobierz->setCurrentIndex(i);
    DirectoryPobierz->scrollTo(i);
    DirectoryPobierz->expand(i);
}

QString TOknoLokalizator::WybranyFolder() const
{
    const QModelIndex i = DirectoryPobierz->currentIndex();
    return i.isValid() ? m_model->filePath(i) : QString();
}

void TOknoLokalizator::DirectoryPobierzChange()
{
    QString f = WybranyFolder();
    // The root already ends with "/", so it is not doubled.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    Panel100->setText(f);
}

void TOknoLokalizator::DrivePobierzChange()
{
    UstawFolder(DrivePobierz->currentText());
    DirectoryPobierzChange();
}

void TOknoLokalizator::btnOKClick()
{
    if (m_edit3)
        m_edit3->setText(Panel100->text());
    accept();
}
