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

namespace {

template <typename L>
L* Filled(L* list, const QStringList& items, int selected) {
    list->addItems(items);
    // addItems selects the first entry of an empty list.
    list->setCurrentIndex(selected);
    return list;
}

QStringList DesignedItems(Name name) {
    const auto items = texts::Items(name.Window(), name.Text());
    if (items.empty()) throw std::logic_error("no designed entries for " + std::string(name.Text()));
    return ToStringList(items);
}

}  // namespace

QComboBox* List(QWidget* parent, Name name, const QStringList& items, int selected) {
    return Filled(Make<QComboBox>(parent, name), items, selected);
}

QComboBox* DesignedList(QWidget* parent, Name name, int selected) {
    return List(parent, name, DesignedItems(name), selected);
}

DropDownList* DesignedDropDown(QWidget* parent, Name name, int selected) {
    return Filled(Make<DropDownList>(parent, name), DesignedItems(name), selected);
}

QGridLayout* Grid(QWidget* parent, int margin) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    return grid;
}

QGroupBox* Group(QWidget* parent, Name name, QGridLayout** grid) {
    auto* group = Make<QGroupBox>(parent, name);
    *grid = Grid(group, 4);
    return group;
}

}  // namespace tqv::build
