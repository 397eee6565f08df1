#pragma once

class QPushButton;
class QWidget;

// A push button whose text is red, for actions that remove something at once.
QPushButton* makeDestructiveButton(QWidget* parent);
