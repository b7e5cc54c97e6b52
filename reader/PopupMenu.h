// A general flat popup menu (CPopupMenu): a borderless tool window that
// draws its items (text, optional 16 x 15 image, separators, sub-menus
// with an arrow), tracks mouse and keyboard itself and reports the chosen
// command. Items are appended one by one; no part of the reader opens one
// (its menus are ordinary popup menus), the class stands by itself.
//
// States (m_nState): 0 closed --Track--> 1 open without the mouse capture
// or 2 open holding it; the capture moves to a sub-menu the mouse enters
// and back. A command, Esc (-1) or a press outside (0) ends the whole
// chain: the result is stored in the top menu and its window destroyed,
// which closes the open sub-menus. A modal Track returns the result; a
// modeless one hands a non-zero result to its notify callback.
#pragma once

#include <QColor>
#include <QEventLoop>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace clipora {

enum PopupMenuFlags : int {
    PMF_SEPARATOR = 1,
    PMF_DISABLED = 2,
    PMF_DEFAULT = 4,
    PMF_GRAYED = 8,
};

class CPopupMenu;

struct PopupMenuItem {
    int top = 0;
    int height = 0;
    int flags = 0;
    QString text;
    int command = 0;
    int image = -1;
    CPopupMenu* subMenu = nullptr;
};

class PopupMenuWindow;

class CPopupMenu {
  public:
    CPopupMenu();
    ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    // Keeps the image strip (cells of 16 x 15 at x = 16·n; magenta is
    // transparent) and removes every item.
    bool Init(const QPixmap& imageStrip = QPixmap());
    bool AppendItem(int flags, const QString& text, int command, int image = -1);
    bool AppendSubMenu(int flags, const QString& text, CPopupMenu* sub, int image = -1);
    bool SetItemText(int which, bool byPosition, const QString& text);
    bool SetItemFlags(int which, bool byPosition, int flags);
    bool SetItemImage(int which, bool byPosition, int image);
    // Into a buffer of `size` characters that must hold the text and a zero.
    bool GetItemText(int which, bool byPosition, char* buffer, int size) const;
    PopupMenuItem* FindItem(int which, bool byPosition);

    // Opens at (x, y) in screen coordinates; modal: returns the result.
    int Track(int x, int y, std::function<void(int)> notify, bool modal, bool noCapture);

    // The event handlers, in the window's coordinates (global for moves).
    void onMouseMove(const QPoint& global);
    void onButtonDown(Qt::MouseButton b, const QPoint& local);
    void onButtonUp(Qt::MouseButton b, const QPoint& local);
    void onChar(QChar c);
    void onTimer();
    void paint(QPainter& p);
    int hitTest(const QPoint& local) const;

    // Closing.
    void endWith(int command); // stores in the top menu, destroys its window
    void closeAll();           // a press outside: result 0
    void destroyWindow();

    const std::vector<PopupMenuItem>& items() const { return m_items; }
    QWidget* window() const;
    int m_nState = 0;
    int m_nWidth = 0;
    int m_nHot = -1;
    int m_nResult = 0;
    bool m_bRightDownAtOpen = false, m_bLeftDownAtOpen = false;
    bool m_bModal = false;
    bool m_bIsSubMenu = false;
    CPopupMenu* m_pParent = nullptr;
    QWidget* m_hWndInsertAfter = nullptr;
    int m_nSubMenuDelay = 400;
    // The desktop's work area; tests may narrow it.
    QRect workArea;

  private:
    CPopupMenu* top();
    CPopupMenu* menuAt(const QPoint& global);
    void layout();
    void drawItem(QPainter& p, int index);
    void takeCapture();
    void openSubMenu(int index);

    std::vector<PopupMenuItem> m_items;
    QFont m_font, m_boldFont;
    QColor m_clrLine, m_clrBack, m_clrText, m_clrGrayed, m_clrSelText, m_clrSel, m_clrKey,
        m_clrLight, m_clrDark;
    QPixmap m_strip;
    std::function<void(int)> m_notify;
    std::unique_ptr<PopupMenuWindow> m_window;
    QPointer<QEventLoop> m_loop;
    QTimer m_timer;
};

} // namespace clipora
