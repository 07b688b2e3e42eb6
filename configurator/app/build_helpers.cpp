#include "build_helpers.h"

namespace tqv::build {

QStringList ToStringList(std::span<const std::string_view> items) {
    QStringList list;
    for (std::string_view item : items) list << ToQString(item);
    return list;
}

QStringList NumberItems(int first, int last) {
    QStringList list;
    for (int n = first; n <= last; ++n) list << QString::number(n);
    return list;
}

QComboBox* List(QWidget* parent, std::string_view name, const QStringList& items, int selected) {
    auto* list = Make<QComboBox>(parent, name);
    list->addItems(items);
    // addItems selects the first entry of an empty list.
    list->setCurrentIndex(selected);
    return list;
}

QComboBox* DesignedList(QWidget* parent, std::string_view name, int selected) {
    const auto items = texts::Items(texts::Window::Main, name);
    if (items.empty()) throw std::logic_error("no designed entries for " + std::string(name));
    return List(parent, name, ToStringList(items), selected);
}

QGridLayout* Grid(QWidget* parent, int margin) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    return grid;
}

QGroupBox* Group(QWidget* parent, std::string_view name, QGridLayout** grid) {
    auto* group = Make<QGroupBox>(parent, name);
    *grid = Grid(group, 4);
    return group;
}

}  // namespace tqv::build
