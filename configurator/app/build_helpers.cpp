/*
 * Builds the compact grid layouts, bare or inside a named group box, whose inner grid goes back to
 * the caller through the out parameter.
 */
#include "build_helpers.h"

namespace tqv::build {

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
