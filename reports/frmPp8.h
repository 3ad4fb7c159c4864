#pragma once

#include "platform/forms/form.h"

class frmPp8 : public forms::Form {
    Q_OBJECT
public:
    frmPp8(forms::AppContext& app, QWidget* owner);
};
