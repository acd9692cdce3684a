#ifndef MODEL_ROLLING_STOCK_H_
#define MODEL_ROLLING_STOCK_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/train_run.h"

namespace scenario {

// What drives or is drawn: the kinds a rolling-stock description gives.
enum class VehicleKind : uint8_t {
  kTractionUnit,
  kMultipleUnit,
  kPassenger,
  kFreight
};

// One vehicle as a rolling-stock description gives it: masses in tonnes,
// resistance coefficients in per mille of its weight, speeds in km/h.
// A value of 0 is one the description left out.
struct Vehicle {
  std::string id;
  VehicleKind kind = VehicleKind::kPassenger;
  double length = 0;         // m
  double mass = 0;           // t, empty
  double load_limit = 0;     // t, carried at most; the run takes it full
  double traction_mass = 0;  // t on driven axles; 0: all of `mass`
  double speed_limit = 0;
  double rotation_mass = 0;  // factor; 0: the kind's usual one
  double base_resistance = 0;
  double rolling_resistance = 0;
  double air_resistance = 0;
  // Tractive effort at the wheels, (km/h, N), rising in speed.
  std::vector<std::pair<double, double>> effort;
  double braking = 0;  // m/s^2, positive; 0: none given
};

bool Drives(VehicleKind kind);

// The train a formation makes, its vehicles in order (a vehicle named
// twice runs twice). Every vehicle that drives adds its effort; the train
// is as fast as its slowest vehicle; each vehicle's resistance by the
// relations for its kind (Wende, Fahrdynamik des Schienenverkehrs, 2003):
//   driving:    m_d g f0 + m_c g f1 + m g f2 ((v + 15) / 100)^2
//   passenger:  m g (f0 + f1 v / 100 + f2 ((v + 15) / 100)^2)
//   freight:    m g (f0 + f2 (v / 100)^2)
// with v in km/h, m_d the mass on driven axles and m_c the rest. Braking:
// the first driving vehicle's, else 0.375 m/s^2 for a train carrying
// passengers and 0.225 m/s^2 for freight (Brünger and Dahlhaus, Running
// Time Estimation, in Hansen and Pachl, Railway Timetabling & Operations,
// 2014).
Stock StockOf(const std::vector<const Vehicle*>& formation);

// The service deceleration a train of `braked_mass_percent` brakes with,
// by speed: the conversion model of the European Train Control System
// (ERA, SUBSET-026, 3.13.3.4) for the service brake, the percentage
// taken between 30 and 135. Steps of (from km/h, m/s^2).
std::vector<std::pair<double, double>> ServiceBraking(
    double braked_mass_percent);

// The train of a train text that names no stock: a regional electric
// locomotive and `coaches` double-deck coaches, braking as
// `braked_mass_percent` gives. The figures and their sources are the
// README's.
Stock DefaultStock(int64_t coaches, int64_t braked_mass_percent);

}  // namespace scenario

#endif  // MODEL_ROLLING_STOCK_H_
