#pragma once

#include "shell/TPageBase.h"

class QLabel;

// Stands for a page whose own form is not built yet: it names itself and offers the way back.
// The home page's placeholder lists every page so each can be reached.
class TPageProvisoire : public TPageBase
{
    Q_OBJECT
public:
    explicit TPageProvisoire(int numero);
    void InitForm() override;
    int Numero() const { return FNumero; }
    // Times InitForm ran: what a test of the router reads.
    int NbInitForm() const { return FNbInitForm; }

private:
    int FNumero;
    int FNbInitForm = 0;
};
