#pragma once

#include "platform/forms/form.h"

class frmP4 : public forms::Form {
    Q_OBJECT
public:
    frmP4(forms::AppContext& app, QWidget* owner);
};
