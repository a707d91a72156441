#pragma once

// Reference from a terminal to an accessory family allowed for it; the class tells the kind.
class TBaseAccessoire
{
public:
    virtual ~TBaseAccessoire() = default;

    void CopyFrom(const TBaseAccessoire* aObject);

    int id_fam = 0;
};

class TBaseAccPlenum : public TBaseAccessoire
{
};
class TBaseAccRegistre : public TBaseAccessoire
{
};
class TBaseAccMontage : public TBaseAccessoire
{
};
class TBaseAccFiltre : public TBaseAccessoire
{
};
