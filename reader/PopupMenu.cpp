// The flat popup menu. See PopupMenu.h.
#include "PopupMenu.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cstring>

namespace clipora {

// Runs flat popup menus. A CPopupMenu holds the items and the state, while this window exists for
// one opening and passes its paint, mouse and key events on. Track measures the items, shows the
// window and, when modal, spins an event loop that destroyWindow quits. Mouse moves set m_nHot,
// which the button handlers, the timer and the drawing then read. Init comes before the items are
// appended because it clears them. Sub-menus are held by plain pointer, so their owner must keep
// them alive while the parent is in use.
class PopupMenuWindow : public QWidget {
  public:
    explicit PopupMenuWindow(CPopupMenu* menu)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          menu_(menu) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Without tracking, Qt reports moves only while a button is held, and m_nHot would not
        // follow the pointer.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        menu_->paint(p);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        menu_->onMouseMove(e->globalPosition().toPoint());
    }
    void mousePressEvent(QMouseEvent* e) override {
        menu_->onButtonDown(e->button(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        menu_->onButtonUp(e->button(), e->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape)
            menu_->onChar(QChar(27));
        else if (!e->text().isEmpty())
            menu_->onChar(e->text().at(0));
    }

  private:
    CPopupMenu* menu_;
};

CPopupMenu::CPopupMenu() {
    const QPalette pal = QApplication::palette();
    m_clrLine = pal.color(QPalette::Text);
    m_clrBack = pal.color(QPalette::Window);
    m_clrText = pal.color(QPalette::Text);
    m_clrGrayed = pal.color(QPalette::Disabled, QPalette::Text);
    m_clrSelText = pal.color(QPalette::HighlightedText);
    m_clrSel = pal.color(QPalette::Highlight);
    m_clrKey = QColor(255, 0, 255);
    m_clrLight = pal.color(QPalette::Light);
    m_clrDark = pal.color(QPalette::Dark);
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { onTimer(); });
    if (QScreen* s = QGuiApplication::primaryScreen()) workArea = s->availableGeometry();
}

CPopupMenu::~CPopupMenu() {
    if (m_window) {
        m_window->releaseMouse();
        m_window.reset();
    }
}

// Call it while the menu is closed: m_nHot indexes m_items and is reset by Track, not here.
bool CPopupMenu::Init(const QPixmap& imageStrip) {
    m_strip = imageStrip;
    m_items.clear();
    m_font = QFont(QApplication::font().family());
    m_font.setPointSize(8);
    m_boldFont = m_font;
    m_boldFont.setBold(true);
    return true;
}

// An item gets its top and height from layout, so one added while the menu is open has no place
// until the next Track.
bool CPopupMenu::AppendItem(int flags, const QString& text, int command, int image) {
    PopupMenuItem it;
    it.flags = flags;
    it.text = text;
    it.command = command;
    it.image = image;
    m_items.push_back(it);
    return true;
}

// The item's command stays 0, which makes onButtonUp ignore a release on it. A sub-menu has one
// parent pointer, so appending it to a second menu redirects it there.
bool CPopupMenu::AppendSubMenu(int flags, const QString& text, CPopupMenu* sub, int image) {
    if ((flags & PMF_SEPARATOR) != 0 || sub == nullptr) return false;
    sub->m_bIsSubMenu = true;
    sub->m_pParent = this;
    PopupMenuItem it;
    it.flags = flags;
    it.text = text;
    it.image = image;
    it.subMenu = sub;
    m_items.push_back(it);
    return true;
}

// The pointer leads into m_items, so a later append or Init may invalidate it. A search by command
// takes the first match and does not enter sub-menus.
PopupMenuItem* CPopupMenu::FindItem(int which, bool byPosition) {
    if (byPosition) {
        if (which < 0 || which >= static_cast<int>(m_items.size())) return nullptr;
        return &m_items[static_cast<std::size_t>(which)];
    }
    for (PopupMenuItem& it : m_items)
        if (it.command == which) return &it;
    return nullptr;
}

bool CPopupMenu::SetItemText(int which, bool byPosition, const QString& text) {
    PopupMenuItem* it = FindItem(which, byPosition);
    if (it == nullptr) return false;
    it->text = text;
    return true;
}

bool CPopupMenu::SetItemFlags(int which, bool byPosition, int flags) {
    PopupMenuItem* it = FindItem(which, byPosition);
    if (it == nullptr) return false;
    it->flags = flags;
    return true;
}

bool CPopupMenu::SetItemImage(int which, bool byPosition, int image) {
    PopupMenuItem* it = FindItem(which, byPosition);
    if (it == nullptr) return false;
    it->image = image;
    return true;
}

bool CPopupMenu::GetItemText(int which, bool byPosition, char* buffer, int size) const {
    PopupMenuItem* it = const_cast<CPopupMenu*>(this)->FindItem(which, byPosition);
    if (it == nullptr || buffer == nullptr) return false;
    const QByteArray t = it->text.toUtf8();
    // Counts UTF-8 bytes, not letters: "Öl" takes 3 bytes and needs a size of 4. A text that does
    // not fit is refused and leaves the buffer untouched.
    if (t.size() + 1 > size) return false;
    std::memcpy(buffer, t.constData(), static_cast<std::size_t>(t.size()));
    buffer[t.size()] = '\0';
    return true;
}

QWidget* CPopupMenu::window() const {
    return m_window.get();
}

// Stacks the items from y = 3. An item, a separator and an item get tops 3, 20 and 25 and end at
// 42, so the window is 44 high. The 42 added to the width cover the text's start at x = 31 and the
// arrow's place at the right.
void CPopupMenu::layout() {
    int offset = 3;
    int widest = 0;
    const QFontMetrics normal(m_font), bold(m_boldFont);
    for (PopupMenuItem& it : m_items) {
        it.top = offset;
        it.height = (it.flags & PMF_SEPARATOR) ? 5 : 17;
        offset += it.height;
        const int w = (it.flags & PMF_DEFAULT) ? bold.horizontalAdvance(it.text)
                                               : normal.horizontalAdvance(it.text);
        widest = std::max(widest, w);
    }
    m_nWidth = widest + 42;
    m_window->resize(m_nWidth, offset + 2);
}

int CPopupMenu::Track(int x, int y, std::function<void(int)> notify, bool modal, bool noCapture) {
    if (m_window) destroyWindow();
    m_notify = std::move(notify);
    m_bModal = modal;
    m_nResult = 0;
    m_nHot = -1;
    m_window = std::make_unique<PopupMenuWindow>(this);
    layout();
    const int w = m_window->width(), h = m_window->height();
    // right() is the last column inside, hence the + 1. With the area ending at 1920, a menu 150
    // wide asked for at x = 1850 moves to 1770.
    if (!workArea.isNull()) {
        if (x + w > workArea.right() + 1) x = std::max(0, workArea.right() + 1 - w);
        if (y + h > workArea.bottom() + 1) y = std::max(0, workArea.bottom() + 1 - h);
    }
    m_window->move(x, y);
    m_window->show();
    if (m_hWndInsertAfter != nullptr) m_window->stackUnder(m_hWndInsertAfter);
    if (noCapture) {
        m_nState = 1;
        m_bLeftDownAtOpen = m_bRightDownAtOpen = false;
    } else {
        takeCapture();
        // Buttons already down belong to the click that opened the menu; onButtonUp swallows their
        // release once instead of taking it as a choice.
        const Qt::MouseButtons b = QGuiApplication::mouseButtons();
        m_bLeftDownAtOpen = b.testFlag(Qt::LeftButton);
        m_bRightDownAtOpen = b.testFlag(Qt::RightButton);
    }
    if (!modal) return 0;
    QEventLoop loop;
    m_loop = &loop;
    // A menu closed before this point must not enter the loop: destroyWindow returns early without
    // a window and would not quit it.
    if (m_window) loop.exec();
    return m_nResult;
}

void CPopupMenu::takeCapture() {
    m_nState = 2;
    if (m_window) m_window->grabMouse();
}

CPopupMenu* CPopupMenu::top() {
    CPopupMenu* m = this;
    while (m->m_pParent != nullptr && m->m_bIsSubMenu)
        m = m->m_pParent;
    return m;
}

// Looks through the ancestors first, then the direct sub-menus. This menu is not itself a result,
// so null leaves the point to its own hitTest.
CPopupMenu* CPopupMenu::menuAt(const QPoint& global) {
    // The open menus of this chain: up to the top, and down the open subs.
    for (CPopupMenu* m = this; m != nullptr; m = m->m_bIsSubMenu ? m->m_pParent : nullptr)
        if (m != this && m->m_window && m->m_window->geometry().contains(global)) return m;
    for (const PopupMenuItem& it : m_items)
        if (it.subMenu != nullptr && it.subMenu->m_window &&
            it.subMenu->m_window->geometry().contains(global))
            return it.subMenu;
    return nullptr;
}

int CPopupMenu::hitTest(const QPoint& p) const {
    if (!m_window) return -1;
    if (p.x() <= 2 || p.y() <= 2 || p.x() >= m_window->width() || p.y() >= m_window->height())
        return -1;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const PopupMenuItem& it = m_items[i];
        // Both limits are strict, so an item at top 3 with height 17 covers rows 4 to 19, and row
        // 20 hits nothing.
        if (it.top < p.y() && p.y() < it.top + it.height)
            return (it.flags & PMF_DISABLED) ? -1 : static_cast<int>(i);
    }
    return -1;
}

void CPopupMenu::onMouseMove(const QPoint& global) {
    if (!m_window) return;
    if (CPopupMenu* other = menuAt(global)) {
        // Just the holder passes the capture on, falling to state 1 as the other menu rises to 2.
        // m_nHot is left alone, so the item behind an open sub-menu stays highlighted.
        if (m_nState == 2) {
            m_window->releaseMouse();
            m_nState = 1;
            other->takeCapture();
        }
        return;
    }
    const int hit = hitTest(m_window->mapFromGlobal(global));
    // Moves within one item must not restart the timer, or a moving mouse would keep the sub-menu
    // from opening.
    if (hit == m_nHot) return;
    if (m_nHot >= 0) {
        m_timer.stop();
        CPopupMenu* sub = m_items[static_cast<std::size_t>(m_nHot)].subMenu;
        if (sub != nullptr && sub->m_window) sub->destroyWindow();
    }
    m_nHot = hit;
    if (hit >= 0 && m_items[static_cast<std::size_t>(hit)].subMenu != nullptr)
        m_timer.start(m_nSubMenuDelay);
    m_window->update();
}

void CPopupMenu::openSubMenu(int index) {
    CPopupMenu* sub = m_items[static_cast<std::size_t>(index)].subMenu;
    if (sub == nullptr || sub->m_window) return;
    // The sub-menu overlaps this one by 5 pixels. Its first item starts at y = 3, so subtracting 3
    // puts that item level with the parent item, unless Track shifts the window.
    const QPoint at = m_window->mapToGlobal(
        QPoint(m_nWidth - 5, m_items[static_cast<std::size_t>(index)].top - 3));
    sub->m_hWndInsertAfter = m_hWndInsertAfter;
    // Runs a nested event loop and returns when the sub-menu has closed. No callback is needed,
    // since a choice ends at the top menu.
    sub->Track(at.x(), at.y(), nullptr, true, true);
}

void CPopupMenu::onTimer() {
    m_timer.stop();
    if (m_nHot >= 0 && m_items[static_cast<std::size_t>(m_nHot)].subMenu != nullptr)
        openSubMenu(m_nHot);
}

void CPopupMenu::onButtonDown(Qt::MouseButton, const QPoint& local) {
    const int hit = hitTest(local);
    // hitTest also gives -1 on the border and on disabled items, so the rectangle test decides
    // whether the press was outside.
    if (hit < 0 && !m_window->rect().contains(local)) {
        closeAll();
        return;
    }
    if (m_nHot >= 0) {
        CPopupMenu* sub = m_items[static_cast<std::size_t>(m_nHot)].subMenu;
        if (sub != nullptr && !sub->m_window) {
            m_timer.stop();
            openSubMenu(m_nHot);
        }
    }
}

void CPopupMenu::onButtonUp(Qt::MouseButton b, const QPoint& local) {
    bool& note = b == Qt::RightButton ? m_bRightDownAtOpen : m_bLeftDownAtOpen;
    if (note) {
        note = false;
        return;
    }
    if (!m_window->rect().contains(local) || local.x() <= 0 || local.y() <= 0) {
        closeAll();
        return;
    }
    if (m_nHot >= 0 && m_items[static_cast<std::size_t>(m_nHot)].command != 0)
        endWith(m_items[static_cast<std::size_t>(m_nHot)].command);
}

void CPopupMenu::onChar(QChar c) {
    const QChar lower = c.toLower();
    if (lower.unicode() == 27) {
        // -1 is non-zero, so a modeless menu reports Esc to its callback, unlike the 0 of
        // closeAll.
        endWith(-1);
        return;
    }
    for (const PopupMenuItem& it : m_items) {
        if (it.flags & (PMF_SEPARATOR | PMF_DISABLED | PMF_GRAYED)) continue;
        // The letter after the first & selects the item in either case: "E&xit" answers to x and
        // X. An & at the end has no letter and is passed over.
        const int amp = static_cast<int>(it.text.indexOf(QLatin1Char('&')));
        if (amp < 0 || amp + 1 >= it.text.size()) continue;
        if (it.text.at(amp + 1).toLower() == lower) {
            endWith(it.command);
            return;
        }
    }
}

void CPopupMenu::endWith(int command) {
    CPopupMenu* t = top();
    // Stored before the window goes, because destroyWindow reads it for the callback.
    t->m_nResult = command;
    t->destroyWindow();
}

void CPopupMenu::closeAll() {
    m_nHot = -1;
    m_nResult = 0;
    CPopupMenu* t = top();
    t->m_nResult = 0;
    t->destroyWindow();
}

void CPopupMenu::destroyWindow() {
    if (!m_window) return;
    for (const PopupMenuItem& it : m_items)
        if (it.subMenu != nullptr) it.subMenu->destroyWindow();
    m_timer.stop();
    m_window->releaseMouse();
    m_nState = 0;
    // Often called from the window's own event handler: deleted later.
    QWidget* w = m_window.release();
    w->hide();
    w->deleteLater();
    if (m_loop) m_loop->quit();
    if (!m_bModal && !m_bIsSubMenu && m_nResult != 0 && m_notify) {
        // Copies, because by the time the event loop runs the callback the menu may be gone or
        // opened again with another one.
        auto notify = m_notify;
        const int result = m_nResult;
        QTimer::singleShot(0, [notify, result] { notify(result); });
    }
}

void CPopupMenu::drawItem(QPainter& p, int index) {
    const PopupMenuItem& it = m_items[static_cast<std::size_t>(index)];
    if (it.flags & PMF_SEPARATOR) {
        p.setPen(m_clrLine);
        p.drawLine(0, it.top + 2, m_nWidth, it.top + 2);
        return;
    }
    const bool hot = index == m_nHot;
    int textStart = 3;
    if (it.image >= 0) {
        p.setPen(hot ? m_clrLight : m_clrBack);
        p.drawLine(3, it.top + 16, 3, it.top);
        p.drawLine(3, it.top, 20, it.top);
        if (!m_strip.isNull()) {
            QPixmap cell = m_strip.copy(16 * it.image, 0, 16, 15);
            cell.setMask(cell.createMaskFromColor(m_clrKey));
            p.drawPixmap(4, it.top + 1, cell);
        }
        textStart = 21;
    }
    p.fillRect(QRect(QPoint(textStart, it.top), QPoint(m_nWidth - 2 - 1, it.top + 18 - 1)),
               hot ? m_clrSel : m_clrBack);
    const QFont& f = (it.flags & PMF_DEFAULT) ? m_boldFont : m_font;
    p.setFont(f);
    p.setPen(hot ? m_clrSelText : (it.flags & PMF_GRAYED) ? m_clrGrayed : m_clrText);
    const QFontMetrics fm(f);
    // The text starts at x = 31 with or without an image, so the texts line up. A font 13 high
    // with an ascent of 10 gets its baseline at top + 12.
    p.drawText(31, it.top + (17 - fm.height()) / 2 + fm.ascent(),
               QString(it.text).remove(QLatin1Char('&')));
    if (it.subMenu != nullptr) {
        p.setPen(hot ? m_clrSelText : m_clrText);
        const int w = m_nWidth;
        // Four columns of 1, 3, 5 and 7 pixels, from right to left, make an arrow centred on row
        // top + 8.
        p.drawPoint(w - 7, it.top + 8);
        p.drawLine(w - 8, it.top + 7, w - 8, it.top + 9);
        p.drawLine(w - 9, it.top + 6, w - 9, it.top + 10);
        p.drawLine(w - 10, it.top + 5, w - 10, it.top + 11);
    }
}

void CPopupMenu::paint(QPainter& p) {
    p.fillRect(m_window->rect(), m_clrBack);
    p.setPen(m_clrLine);
    p.drawRect(m_window->rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        drawItem(p, i);
}

} // namespace clipora
