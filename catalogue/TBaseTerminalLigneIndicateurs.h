#pragma once

// Results of computing one product line. The catalogue's lines share these blocks as working
// storage: a computation writes them and its caller reads them right after.
class TBaseTerminalLigneIndicateurs
{
public:
    TBaseTerminalLigneIndicateurs() { Init(); }

    void Init();
    void CopyFrom(const TBaseTerminalLigneIndicateurs* AObject);
    // Jets 1 to 4 of a slot diffuser; any other number leaves the outputs as they were.
    void GetLtAkVkFromNumero(int no, double& lt, double& ak, double& vk) const;

    bool calculok = false;
    bool is_dim_standard = false;
    double Ak = 0.0;
    double vk = 0.0;
    double NR = 0.0;
    double dbA = 0.0;
    double pdc = 0.0;
    int Dplenum1 = -1;
    int Dplenum2 = -1;
    int L = 0;
    double lt = -1.0;
    double lt1 = -1.0;
    double lt2 = -1.0;
    double lt3 = -1.0;
    double lt4 = -1.0;
    double ltV = -1.0;
    double pAk1 = -1.0;
    double pAk2 = -1.0;
    double pAk3 = -1.0;
    double pAk4 = -1.0;
    double pAkV = -1.0;
    double vk1 = 0.0;
    double vk2 = 0.0;
    double vk3 = 0.0;
    double vk4 = 0.0;
    double vkV = 0.0;
    double kChute = 0.0;
    int code_article = 0;
    int code_configure = 0;
    int code_configurable = 0;
};
