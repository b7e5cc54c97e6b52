// The menu button and the voice button. See MenuButtons.h.
#include "MenuButtons.h"

#include <QMouseEvent>

#include "ReaderMessages.h"

namespace clipora {

namespace {

// Builds the two popup menus, brings them into line with the buttons' public members before each
// showing, and turns a chosen item into a posted message. A left press runs prepareMenu(), shows
// the menu and waits for it to close, then passes the chosen command to onCommand(). That method
// records the choice in a member before posting, because the message itself carries no choice.
// Each action keeps its command number as its data, and findAction() looks it up by that number.
QAction* addItem(QMenu* m, const QString& caption, int command, bool checkable = false) {
    QAction* a = m->addAction(caption);
    a->setData(command);
    a->setCheckable(checkable);
    return a;
}

// Searches depth first. An action that opens a submenu is only descended into and never matched
// itself, since it carries no command. The result is null when the command is absent, so callers
// that use it unchecked need the menu loaded first.
QAction* findAction(const QMenu* menu, int command) {
    for (QAction* a : menu->actions()) {
        if (a->menu() != nullptr) {
            if (QAction* inner = findAction(a->menu(), command)) return inner;
        } else if (a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

struct CodeOf {
    int command;
    int code;
};
// No code here is 0, which lets onCommand() use 0 for "not found". For example, ID_READ gives the
// space character, 32, and ID_SPEED_SLOW gives '(', 40.
constexpr CodeOf kCodes[] = {
    {ID_READ, ' '},          {ID_STOP, '!'},       {ID_ABOUT, ','},      {ID_TOPMOST, ')'},
    {ID_AUTOMATIC, '*'},     {ID_MOUTH, '-'},      {ID_MINIMISE, '+'},   {ID_SPEED_FAST, '&'},
    {ID_SPEED_MEDIUM, '\''}, {ID_SPEED_SLOW, '('}, {ID_PITCH_HIGH, '#'}, {ID_PITCH_MEDIUM, '$'},
    {ID_PITCH_LOW, '%'},
};

} // namespace

MenuButton::MenuButton(QWidget* parent) : QLabel(parent), m_pMenu(new QMenu(this)) {}

QAction* MenuButton::action(int command) const {
    return findAction(m_pMenu, command);
}

void MenuButton::loadMenu() {
    addItem(m_pMenu, QStringLiteral("Ler"), ID_READ);
    addItem(m_pMenu, QStringLiteral("Parar"), ID_STOP);
    addItem(m_pMenu, QStringLiteral("Acerca"), ID_ABOUT);
    QMenu* options = m_pMenu->addMenu(QStringLiteral("Opções"));
    addItem(options, QStringLiteral("Topo"), ID_TOPMOST, true);
    addItem(options, QStringLiteral("Automatico"), ID_AUTOMATIC, true);
    addItem(options, QStringLiteral("Boca"), ID_MOUTH, true);
    addItem(options, QStringLiteral("Minimizado"), ID_MINIMISE);
    QMenu* speed = options->addMenu(QStringLiteral("Velocidade"));
    addItem(speed, QStringLiteral("Rápida"), ID_SPEED_FAST, true);
    addItem(speed, QStringLiteral("Media"), ID_SPEED_MEDIUM, true)->setChecked(true);
    addItem(speed, QStringLiteral("Lenta"), ID_SPEED_SLOW, true);
    QMenu* pitch = options->addMenu(QStringLiteral("Frequencia"));
    addItem(pitch, QStringLiteral("Alta"), ID_PITCH_HIGH, true);
    addItem(pitch, QStringLiteral("Media"), ID_PITCH_MEDIUM, true)->setChecked(true);
    addItem(pitch, QStringLiteral("Baixa"), ID_PITCH_LOW, true);
    m_bMenuLoaded = true;
}

// Must run before action() results are used, as it loads the menu. The actions outlive one
// showing, so both branches set the read and stop items explicitly, and the idle branch enables
// the levels again after a busy showing grayed them.
void MenuButton::prepareMenu() {
    if (!m_bMenuLoaded) loadMenu();
    const int levels[] = {ID_SPEED_FAST, ID_SPEED_MEDIUM, ID_SPEED_SLOW,
                          ID_PITCH_HIGH, ID_PITCH_MEDIUM, ID_PITCH_LOW};
    if (m_bBusy) {
        action(ID_READ)->setEnabled(false);
        action(ID_STOP)->setEnabled(true);
    } else {
        action(ID_READ)->setEnabled(true);
        action(ID_STOP)->setEnabled(false);
        for (int c : levels)
            action(c)->setEnabled(true);
    }
    // The mouth mark is cleared first so that it follows m_bMouth exactly; onCommand() does not
    // change it.
    action(ID_MOUTH)->setChecked(false);
    const std::pair<int, bool> checks[] = {
        {ID_PITCH_HIGH, m_bPitchHigh},
        {ID_PITCH_MEDIUM, m_bPitchMedium},
        {ID_PITCH_LOW, m_bPitchLow},
        {ID_SPEED_FAST, m_bSpeedFast},
        {ID_SPEED_MEDIUM, m_bSpeedMedium},
        {ID_SPEED_SLOW, m_bSpeedSlow},
        {ID_TOPMOST, m_bOnTop},
        {ID_AUTOMATIC, m_bAutomatic},
        {ID_MOUTH, m_bMouth},
    };
    // A true flag sets its mark, while a false one leaves the mark as it stands. Clearing the old
    // level of a group is done in onCommand().
    for (const auto& [c, on] : checks)
        if (on) action(c)->setChecked(true);
    if (m_bBusy)
        for (int c : levels)
            action(c)->setEnabled(false);
}

// An unknown command returns before m_nMenuCode is touched, so nothing is posted and the last code
// stays. Otherwise the marks are adjusted first and the message goes out last.
void MenuButton::onCommand(int command) {
    int code = 0;
    for (const CodeOf& c : kCodes)
        if (c.command == command) code = c.code;
    if (code == 0) return;
    m_nMenuCode = code;
    // Keeps one mark in a group of three: the chosen item is checked and the other two are
    // cleared.
    const auto group = [this](int chosen, int a, int b) {
        action(chosen)->setChecked(true);
        action(a)->setChecked(false);
        action(b)->setChecked(false);
    };
    switch (command) {
    case ID_TOPMOST:
    case ID_AUTOMATIC:
        // A checkable action has already toggled itself when triggered by
        // the user; the button toggles it here as the menu's owner would.
        action(command)->setChecked(!action(command)->isChecked());
        break;
    case ID_SPEED_FAST:
        group(ID_SPEED_FAST, ID_SPEED_MEDIUM, ID_SPEED_SLOW);
        break;
    case ID_SPEED_MEDIUM:
        group(ID_SPEED_MEDIUM, ID_SPEED_FAST, ID_SPEED_SLOW);
        break;
    case ID_SPEED_SLOW:
        group(ID_SPEED_SLOW, ID_SPEED_FAST, ID_SPEED_MEDIUM);
        break;
    case ID_PITCH_HIGH:
        group(ID_PITCH_HIGH, ID_PITCH_MEDIUM, ID_PITCH_LOW);
        break;
    case ID_PITCH_MEDIUM:
        group(ID_PITCH_MEDIUM, ID_PITCH_HIGH, ID_PITCH_LOW);
        break;
    case ID_PITCH_LOW:
        group(ID_PITCH_LOW, ID_PITCH_HIGH, ID_PITCH_MEDIUM);
        break;
    // The mouth item ends here with its mark unchanged; the next prepareMenu() sets it from
    // m_bMouth.
    default:
        break;
    }
    // m_nMenuCode holds a single code and must be set by now, since the receiver reads it from the
    // button.
    postReaderMessage(m_hWndNotify.data(), WM_MENU_CODE);
}

void MenuButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QLabel::mousePressEvent(e);
    const QPoint at = mapToGlobal(e->position().toPoint());
    prepareMenu();
    // Check marks are the button's to set: remember them, and put them back
    // after Qt's own toggling of the triggered item.
    std::vector<std::pair<QAction*, bool>> marks;
    for (QAction* a : m_pMenu->findChildren<QAction*>())
        if (a->isCheckable()) marks.emplace_back(a, a->isChecked());
    // exec() blocks until the menu closes and returns null when it is dismissed.
    QAction* chosen = m_pMenu->exec(at);
    for (auto& [a, on] : marks)
        a->setChecked(on);
    // Must follow the restoring of the marks. An unchecked on-top item is checked by Qt, restored
    // to unchecked, then checked by onCommand(): one change in all. Without the restoring, the two
    // toggles would cancel out.
    if (chosen != nullptr) onCommand(chosen->data().toInt());
    QLabel::mousePressEvent(e);
}

VoiceButton::VoiceButton(QWidget* parent) : QLabel(parent), m_pMenu(new QMenu(this)) {}

QAction* VoiceButton::action(int command) const {
    return findAction(m_pMenu, command);
}

void VoiceButton::loadMenu() {
    // The caption's length is passed along, so its bytes need no terminating zero.
    for (const VoiceMenuItem& item : voiceMenuItems())
        addItem(m_pMenu,
                QString::fromUtf8(item.caption.data(), static_cast<int>(item.caption.size())),
                item.command, true);
    m_bMenuLoaded = true;
}

// The item whose voice equals m_nVoice gets the mark. item.row indexes m_bAvailable unchecked, so
// it must be below kVoiceRows. Busy is applied last and grays even an available voice.
void VoiceButton::prepareMenu() {
    if (!m_bMenuLoaded) loadMenu();
    for (const VoiceMenuItem& item : voiceMenuItems()) {
        QAction* a = action(item.command);
        a->setEnabled(m_bAvailable[item.row]);
        a->setChecked(item.voice == m_nVoice);
        if (m_bBusy) a->setEnabled(false);
    }
}

// A command that is not in the table changes nothing and posts nothing. Otherwise m_nVoice is
// written before the message is posted, as the receiver reads it there.
void VoiceButton::onCommand(int command) {
    const VoiceMenuItem* chosen = nullptr;
    for (const VoiceMenuItem& item : voiceMenuItems())
        if (item.command == command) chosen = &item;
    if (chosen == nullptr) return;
    m_nVoice = chosen->voice;
    for (const VoiceMenuItem& item : voiceMenuItems())
        action(item.command)->setChecked(item.command == command);
    postReaderMessage(m_hWndNotify.data(), WM_RESELECT_VOICE);
}

// Needs no saved marks, unlike the menu button: onCommand() rewrites the mark of each voice, and
// after a dismissal prepareMenu() derives them again from m_nVoice.
void VoiceButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QLabel::mousePressEvent(e);
    const QPoint at = mapToGlobal(e->position().toPoint());
    prepareMenu();
    QAction* chosen = m_pMenu->exec(at);
    if (chosen != nullptr)
        onCommand(chosen->data().toInt());
    else
        prepareMenu(); // dismissed: marks as they were
    QLabel::mousePressEvent(e);
}

} // namespace clipora
