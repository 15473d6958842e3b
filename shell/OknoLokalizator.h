#pragma once

// The folder picker "Lokalizacja" of the automatic archive: a drive (mounted volume) list, a folder
// tree and the chosen path; OK copies the path, ending with "/", into the archive folder box.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

class TOknoLokalizator : public QDialog
{
    Q_OBJECT
public:
    // edit3: the archive folder box of the main window, read when shown and written by OK.
    TOknoLokalizator(QLineEdit* edit3, QWidget* owner = nullptr);

    QComboBox* DrivePobierz = nullptr;
    QTreeView* DirectoryPobierz = nullptr;
    QLabel* Panel100 = nullptr;
    QPushButton* btnOK = nullptr;

    void FormShow();
    void DirectoryPobierzChange();
    void btnOKClick();

    // The folder now chosen in the tree.
    QString WybranyFolder() const;
    // Opens the tree on the folder, or on its nearest existing parent, or on the home folder.
    void UstawFolder(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrivePobierzChange();

    QLineEdit* m_edit3;
    QFileSystemModel* m_model = nullptr;
};
