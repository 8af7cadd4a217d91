#pragma once
// The report routines' data module of the valuation engine. The program entry creates it at
// start-up; it holds no queries of its own yet.

class TDM_Rutinas_Informes {
 public:
  TDM_Rutinas_Informes() = default;
  TDM_Rutinas_Informes(const TDM_Rutinas_Informes&) = delete;
  TDM_Rutinas_Informes& operator=(const TDM_Rutinas_Informes&) = delete;
};

extern TDM_Rutinas_Informes* DM_Rutinas_Informes;
