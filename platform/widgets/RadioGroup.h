#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace k7 {

// A framed group of radio buttons chosen by index, as the forms use them:
// - the buttons are laid out top to bottom in `columns` columns, the items in the order given;
// - itemIndex() is the chosen button, -1 when none is chosen (so it is right after construction);
// - setItemIndex() from code behaves like the user's click when the choice changes (clicked() is
//   emitted), does nothing when it does not; -1 chooses nothing, an index beyond the last item
//   chooses the last item; on a group without items it does nothing.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr, int columns = 1);

    int itemIndex() const;
    void setItemIndex(int index);
    // The name the main window's older handlers still call; the same as itemIndex().
    int ItemIndex() const { return itemIndex(); }
    int count() const;
    QStringList items() const;
    QRadioButton* button(int index) const; // nullptr outside 0..count()-1

signals:
    // A choice was made, by the user or by setItemIndex.
    void clicked();

private:
    QButtonGroup m_group;
};

} // namespace k7
