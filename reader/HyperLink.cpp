// The hyperlink control. See HyperLink.h.
#include "HyperLink.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

namespace clipora {

// Implements a label that opens an address when pressed and shows its state by colour. attach()
// settles text and address, and the mouse handlers and setters then change the hover, visited or
// colour members. Each such change passes through applyColour(), which writes the colour picked by
// currentColour() into the palette. Opening and error reporting go through the replaceable open
// and report functions, and a failed open is worded by openErrorReason().
QString openErrorReason(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("The operating system is out\nof memory or resources.");
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied\naccess to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred. ");
    case 27:
        return QStringLiteral("The filename association is\nincomplete or invalid.");
    case 28:
        return QStringLiteral(
            "The DDE transaction could not\nbe completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not\nbe completed because other DDE "
                              "transactions\nwere being processed.");
    case 31:
        return QStringLiteral(
            "There is no application associated\nwith the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
    }
}

// Sets the default open and report steps. fromUserInput() also accepts an address written without
// a scheme, which a plain QUrl would take as a relative path.
HyperLink::HyperLink(QWidget* parent) : QLabel(parent) {
    open = [](const QString& a) { return QDesktopServices::openUrl(QUrl::fromUserInput(a)); };
    report = [this](const QString& text) {
        QMessageBox::warning(this, QCoreApplication::applicationName(), text);
    };
}

// Text and address fill in for each other, the address first; if both are empty, both stay empty.
// The underline is set before adjustSize() so that the size is taken from the final font.
void HyperLink::attach() {
    if (m_strAddress.isEmpty()) m_strAddress = text();
    if (text().isEmpty()) setText(m_strAddress);
    setUnderline(m_bUnderline);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_strAddress);
    adjustSize(); // fit to the text
    applyColour();
}

// Text that is already there is kept, so a label can show a name while it opens a different
// address.
void HyperLink::setAddress(const QString& address) {
    m_strAddress = address;
    setToolTip(address);
    if (text().isEmpty()) setText(address);
    adjustSize();
}

void HyperLink::setLinkColour(const QColor& c) {
    m_clrLink = c;
    applyColour();
}

void HyperLink::setVisitedColour(const QColor& c) {
    m_clrVisited = c;
    applyColour();
}

void HyperLink::setHoverColour(const QColor& c) {
    m_clrHover = c;
    applyColour();
}

void HyperLink::setVisited(bool on) {
    m_bVisited = on;
    applyColour();
}

void HyperLink::setUnderline(bool on) {
    m_bUnderline = on;
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

// Hover wins over visited, so a visited link still changes colour under the mouse.
QColor HyperLink::currentColour() const {
    if (m_bHover)
        return m_clrHover.isValid() ? m_clrHover
                                    : QApplication::palette().color(QPalette::Highlight);
    return m_bVisited ? m_clrVisited : m_clrLink;
}

// The chosen colour is stored in the palette, not worked out while painting, so code that changes
// a state or colour member must call this afterwards. WindowText is the role a label draws its
// text in.
void HyperLink::applyColour() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColour());
    setPalette(p);
    update();
}

// An empty open function counts as a failed open. Failure also clears an earlier visited mark, so
// the mark tells how the last attempt ended.
void HyperLink::click() {
    if (open && open(m_strAddress)) {
        m_bVisited = true;
        applyColour();
        return;
    }
    m_bVisited = false;
    applyColour();
    QApplication::beep();
    if (report)
        report(QStringLiteral("Unable to open hyperlink:\n\n") +
               openErrorReason(kOpenNoAssociation));
}

void HyperLink::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) click();
    QLabel::mousePressEvent(e);
}

void HyperLink::enterEvent(QEnterEvent* e) {
    m_bHover = true;
    applyColour();
    QLabel::enterEvent(e);
}

void HyperLink::leaveEvent(QEvent* e) {
    m_bHover = false;
    applyColour();
    QLabel::leaveEvent(e);
}

} // namespace clipora
