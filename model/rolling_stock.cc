#include "model/rolling_stock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace scenario {
namespace {

constexpr double kGravity = 9.81;    // m/s^2
constexpr double kKilograms = 1000;  // in a tonne
constexpr double kPerMille = 1000;
constexpr double kSpeedUnit = 100;           // km/h, of the relations
constexpr double kAirSpeed = 15;             // km/h, the head wind's
constexpr double kDrivingRotation = 1.09;    // traction units
constexpr double kCarriedRotation = 1.06;    // coaches and wagons
constexpr double kPassengerBraking = 0.375;  // m/s^2
constexpr double kFreightBraking = 0.225;

// Adds m g f (v + shift)^2 / 100^2 / 1000 to the train's a + b v + c v^2.
void AddSquare(Stock& stock, double weight, double f, double shift) {
  const double k = weight * f / kPerMille / (kSpeedUnit * kSpeedUnit);
  stock.resistance_a += k * shift * shift;
  stock.resistance_b += k * 2 * shift;
  stock.resistance_c += k;
}

}  // namespace

bool Drives(VehicleKind kind) {
  return kind == VehicleKind::kTractionUnit ||
         kind == VehicleKind::kMultipleUnit;
}

Stock StockOf(const std::vector<const Vehicle*>& formation) {
  Stock stock;
  stock.max_speed = std::numeric_limits<double>::infinity();
  double empty = 0, rotating = 0;
  bool carries_passengers = false;
  const Vehicle* first_driving = nullptr;
  std::set<double> effort_speeds;
  for (const Vehicle* v : formation) {
    const double full = (v->mass + v->load_limit) * kKilograms;
    stock.mass += full;
    stock.length += v->length;
    empty += v->mass * kKilograms;
    if (v->speed_limit > 0) {
      stock.max_speed = std::min(stock.max_speed, v->speed_limit);
    }
    const bool drives = Drives(v->kind);
    const double rotation = v->rotation_mass > 0 ? v->rotation_mass
                            : drives             ? kDrivingRotation
                                                 : kCarriedRotation;
    rotating += rotation * v->mass * kKilograms;
    carries_passengers = carries_passengers ||
                         v->kind == VehicleKind::kPassenger ||
                         v->kind == VehicleKind::kMultipleUnit;
    if (drives) {
      if (first_driving == nullptr) first_driving = v;
      const double driven =
          (v->traction_mass > 0 ? std::min(v->traction_mass, v->mass)
                                : v->mass) *
          kKilograms;
      stock.traction_mass += driven;
      const double carried = v->mass * kKilograms - driven;
      stock.resistance_a +=
          (driven * v->base_resistance + carried * v->rolling_resistance) *
          kGravity / kPerMille;
      AddSquare(stock, v->mass * kKilograms * kGravity, v->air_resistance,
                kAirSpeed);
      for (const auto& point : v->effort) effort_speeds.insert(point.first);
    } else if (v->kind == VehicleKind::kPassenger) {
      const double weight = full * kGravity;
      stock.resistance_a += weight * v->base_resistance / kPerMille;
      stock.resistance_b +=
          weight * v->rolling_resistance / kPerMille / kSpeedUnit;
      AddSquare(stock, weight, v->air_resistance, kAirSpeed);
    } else {
      const double weight = full * kGravity;
      stock.resistance_a += weight * v->base_resistance / kPerMille;
      AddSquare(stock, weight, v->air_resistance, 0);
    }
  }
  stock.rotating_mass = empty > 0 ? rotating / empty : 1;
  // The efforts of all that drive, summed at every speed any of them
  // names: straight between those speeds, each curve is still straight.
  for (double kmh : effort_speeds) {
    double sum = 0;
    for (const Vehicle* v : formation) {
      if (Drives(v->kind)) sum += EffortCurve(v->effort).At(kmh);
    }
    stock.effort.emplace_back(kmh, sum);
  }
  const double braking = first_driving != nullptr && first_driving->braking > 0
                             ? first_driving->braking
                         : carries_passengers ? kPassengerBraking
                                              : kFreightBraking;
  stock.braking = {{0, braking}};
  return stock;
}

std::vector<std::pair<double, double>> ServiceBraking(
    double braked_mass_percent) {
  const double lambda = std::clamp(braked_mass_percent, 30.0, 135.0);
  // Below the speed the percentage gives, one deceleration; above it, that
  // of the band the speed is in.
  const double below = 0.0075 * lambda + 0.076;
  const double from = 16.85 * std::pow(lambda, 0.428);
  struct Band {
    double from;  // km/h
    double c[4];  // c0 + c1 l + c2 l^2 + c3 l^3
  };
  static constexpr Band kBands[] = {
      {0, {0.0663, 4.72e-3, 6.1e-5, -6.3e-7}},
      {100, {0.13, 5.14e-3, -4.54e-6, 2.73e-7}},
      {120, {0.0479, 5.81e-3, -6.76e-6, 5.58e-8}},
      {150, {0.048, 5.52e-3, -3.85e-6, 3e-8}},
      {180, {0.0559, 5.06e-3, 1.66e-6, 3.23e-9}},
  };
  const auto value = [&](const Band& b) {
    return b.c[0] + lambda * (b.c[1] + lambda * (b.c[2] + lambda * b.c[3]));
  };
  std::vector<std::pair<double, double>> steps = {{0, below}};
  for (size_t k = 0; k < std::size(kBands); ++k) {
    const double end =
        k + 1 < std::size(kBands) ? kBands[k + 1].from : kBands[k].from + 1e9;
    if (end <= from) continue;
    steps.emplace_back(std::max(kBands[k].from, from), value(kBands[k]));
  }
  return steps;
}

Stock DefaultStock(int64_t coaches, int64_t braked_mass_percent) {
  // A regional electric locomotive of 3.5 MW and its double-deck coaches.
  Vehicle locomotive{.id = "E.464",
                     .kind = VehicleKind::kTractionUnit,
                     .length = 15.75,
                     .mass = 72,
                     .speed_limit = 160,
                     .base_resistance = 2.5,
                     .air_resistance = 6.0,
                     .effort = {},
                     .braking = 0};
  constexpr double kStartingEffort = 200e3;  // N
  constexpr double kPower = 3.5e6;           // W
  for (double kmh = 0; kmh <= 160; kmh += 5) {
    const double power_bound = kmh > 0 ? kPower / (kmh / 3.6) : kStartingEffort;
    locomotive.effort.emplace_back(kmh, std::min(kStartingEffort, power_bound));
  }
  const Vehicle coach{.id = "Vivalto",
                      .kind = VehicleKind::kPassenger,
                      .length = 26.06,
                      .mass = 50,
                      .speed_limit = 160,
                      .base_resistance = 2.0,
                      .rolling_resistance = 0.715,
                      .air_resistance = 3.64,
                      .effort = {},
                      .braking = 0};
  const int64_t count = std::clamp<int64_t>(coaches, 0, 1000);
  std::vector<const Vehicle*> formation = {&locomotive};
  formation.insert(formation.end(), static_cast<size_t>(count), &coach);
  Stock stock = StockOf(formation);
  stock.braking = ServiceBraking(static_cast<double>(braked_mass_percent));
  stock.name = "E.464 + " + std::to_string(count) + " Vivalto";
  return stock;
}

}  // namespace scenario
