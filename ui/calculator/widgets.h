#pragma once
// Small widgets with the design's looks that Qt's own do not draw: frames of
// the flat edit boxes, bevels, the group frame, the glyph buttons and the
// check box whose state the form model owns.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace tamsel::ui {

// The edit box frames of the design.
enum class EditFrame {
    Themed,         // the system's usual edit box
    Flat,           // one dark line
    RaisedFlatBevel // borderless, framed by a flat raised bevel line
};

class EditBox : public QLineEdit {
public:
    explicit EditBox(EditFrame frame, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditFrame frame_;
};

// An etched rectangle that only frames an area; it takes no clicks.
class Bevel : public QWidget {
public:
    explicit Bevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A group box: an etched frame with its caption on the top line. Its children
// keep their designed positions relative to it.
class GroupFrame : public QWidget {
public:
    explicit GroupFrame(QWidget* parent = nullptr);
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// A panel with a lowered outer and a raised inner bevel.
class BevelPanel : public QWidget {
public:
    explicit BevelPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A check box that never changes its own state: a click only reports itself,
// and the form model decides the new state, which is then mirrored here.
class ModelCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
    // The whole box takes the click, not only the square and the caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

enum class Glyph { None, OpenDoor, QuestionMark };

// A push button that shows its caption and then its glyph, 4 pixels apart,
// the pair centred.
class GlyphButton : public QPushButton {
public:
    GlyphButton(Glyph glyph, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph glyph_;
};

// Sets a button's caption without the keyboard shortcut that Qt would derive
// from its "&" letter: the form model decides which control a letter presses.
void setCaptionWithoutShortcut(QAbstractButton* button, const QString& caption);

// A caption without its "&" markers ("&&" stands for one "&").
QString withoutMnemonic(const QString& caption);

// A label of automatic size grows to the right with its caption; a label of
// fixed size draws its text aligned within its box, from the top. A text too
// wide for a fixed box is cut at its end with an ellipsis, and given whole in
// the label's tooltip and accessible name.
QLabel* makeLabel(QWidget* parent, Qt::Alignment horizontal = Qt::AlignLeft);
void setLabelText(QLabel* label, const QString& text, bool autoSize);
// The size of a label of automatic size made by makeLabel: its size hint.
QSize oneLineSize(const QLabel* label, const QString& text);

} // namespace tamsel::ui
