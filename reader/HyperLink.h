// A static text turned into a web link (CHyperLink): underlined in link
// colours, a pointing hand over it, the address as its tool tip, and a
// click that opens the address in the desktop's browser. The About box
// uses one for its web address.
//
// States: unvisited --click opened--> visited; hover on while the mouse is
// over the control. A failed open beeps and explains itself.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include <functional>

namespace clipora {

// The reason shown after "Unable to open hyperlink:" for an error code.
QString openErrorReason(int code);
// "No application is associated" stands for every failure of the desktop
// to open an address.
inline constexpr int kOpenNoAssociation = 31;

class HyperLink : public QLabel {
    Q_OBJECT
  public:
    explicit HyperLink(QWidget* parent = nullptr);

    void setAddress(const QString& address);
    QString address() const { return m_strAddress; }
    void setLinkColour(const QColor& c);
    void setVisitedColour(const QColor& c);
    void setHoverColour(const QColor& c); // invalid: the highlight colour
    void setVisited(bool on);
    bool visited() const { return m_bVisited; }
    bool hover() const { return m_bHover; }
    void setUnderline(bool on);
    // The colour the text is drawn in now.
    QColor currentColour() const;

    // Takes the control's text as the address when none is set, or shows
    // the address when the text is empty; builds font, cursor and tip.
    void attach();
    // What a click does; the open step can be replaced by tests.
    void click();
    std::function<bool(const QString&)> open;
    std::function<void(const QString&)> report;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    void applyColour();

    QColor m_clrLink{0, 0, 238};
    QColor m_clrVisited{85, 26, 139};
    QColor m_clrHover;
    bool m_bHover = false;
    bool m_bVisited = false;
    bool m_bUnderline = true;
    QString m_strAddress;
};

} // namespace clipora
