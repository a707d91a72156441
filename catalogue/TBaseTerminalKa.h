#pragma once

// One row of a diffuser's acoustic equation.
class TBaseTerminalKa
{
public:
    void CopyFrom(const TBaseTerminalKa* aObject);

    int sens_air = 0;
    double CoefA = 0.0;
    double CoefB = 0.0;
    double CoefC = 0.0;
    double CoefD = 0.0;
    double CoefE = 0.0;
    double VtRef = 0.0;
};
