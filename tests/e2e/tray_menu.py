"""Zinpod's tray menu as it shows, for the tests that walk it by its items' texts, and
the keys that lead to an item. The program builds the menu in src/ui/tray_menu.cpp
from the tables of src/core/quick_copy.h; test_xfce_panel.py holds this copy to the
menu the program exports on the bus. A submenu's items are listed once a test opens it."""

SEPARATOR = None

QUICK_COPY_SUBMENUS = ["라틴어 소문자", "라틴어 대문자", "이모티콘 1", "이모티콘 2", "화살표", "숫자", "특수 기호"]

TOP_LEVEL = ["진포드 V2.0", SEPARATOR, "이모티콘 사이트", SEPARATOR, *QUICK_COPY_SUBMENUS, SEPARATOR, "열기", SEPARATOR,
             "끝내기"]

# As the items show: 특수 기호 shows its symbols upper-cased, and copies them as stored.
SUBMENUS = {
    "이모티콘 1": [
        "(^______^)", "(^)___(^)", "(⌒▽⌒)", "( ^ω^ )", "(^ ｡ ^)", "ヾ(＠⌒ー⌒＠)ノ", "(=^ o ^=)", "♡_♡",
        "( -  ¸-)", "   ⌂  _⌂)", "(v⌒∼˚)☞", "☜(˚∼⌒V)", "@(・●・)@", "囧─z", "(-｡-;", "|ﾟo ﾟ ;;;;;",
        "Σ(￣。￣ﾉ)ﾉ", "@(・●・)@", "‾( °†° )‾", "(｀_´)ゞ", "(⊙ _ メ)", "~(￣ρ￣~)", "(-,.ㅡ #", "(°C  °   )",
        "(='-'=)~(='-')~*", "∑⊙)++333=◀", "*･゜ﾟ･*:.｡..｡.:*･'(*ﾟ▽ﾟ*)'･*:.｡. .｡.:*･゜ﾟ･*"],
    "특수 기호": [
        "ª", "º", "№", "☎", "★", "☜", "☞", "√", "※", "►", "§", "■", "▨", "▦", "▷", "Θ", "⊙", "◈", "÷",
        "∞", "≪", "≫", "『", "』", "【 ", " 】", "♨", "•", "°", "℃"],
}


def items(*menu):
    """The items of the menu at `menu` (texts from the top level down; none: the top
    level), without the separators, which every menu's keys pass over."""
    listed = SUBMENUS[menu[-1]] if menu else TOP_LEVEL
    return [text for text in listed if text is not SEPARATOR]


def keys_within(*path):
    """Down from the first item of its menu to the item at `path`: in a submenu opened
    by Right, or a menu whose first item a key has highlighted."""
    return ["Down"] * items(*path[:-1]).index(path[-1])


def keys_to(*path):
    """The keys that highlight the item at `path` in a menu just opened, none of its
    items highlighted: the shorter way to its top-level item, Down from the top or Up
    from the bottom, then Right into each submenu on the way and Down there."""
    top = items()
    index = top.index(path[0])
    keys = ["Down"] * (index + 1) if index + 1 <= len(top) - index else ["Up"] * (len(top) - index)
    for depth in range(1, len(path)):
        keys += ["Right"] + keys_within(*path[:depth + 1])
    return keys
