#pragma once
// A stand-in for a control reached late-bound: properties held by name, every
// get and put written to a shared log, and any one access made to fail.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <kivinput/platform/interfaces/Dispatch.h>
#include <kivinput/platform/oleaut/Errors.h>

namespace kiv::testing_designer {

class RecordingControl final : public IDispatchObject {
 public:
  RecordingControl(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

  std::u16string_view ClassName() const override { return u"RecordingControl"; }

  // The stored value of a property; the first Set of a name creates it.
  void Set(const std::u16string& property, Variant v) {
    if (!values_.contains(property)) {
      dispids_.push_back(property);
    }
    values_[property] = std::move(v);
  }
  const Variant& Get(const std::u16string& property) const { return values_.at(property); }

  // Makes "get NAME" or "put NAME" fail with `code`, every time.
  void FailOn(std::string access, ErrorCode code) { failures_[std::move(access)] = code; }

  HResult GetIDOfName(TextView name, std::int32_t& dispid) override {
    for (std::size_t i = 0; i < dispids_.size(); ++i) {
      if (dispids_[i] == name) {
        dispid = static_cast<std::int32_t>(i + 1);
        return hr::Ok;
      }
    }
    return hr::UnknownName;
  }

  HResult Invoke(std::int32_t dispid, std::uint16_t flags, std::span<Variant> args, Variant* result,
                 ExcepInfo* excep) override {
    if (dispid < 1 || static_cast<std::size_t>(dispid) > dispids_.size()) return hr::MemberNotFound;
    const std::u16string& property = dispids_[static_cast<std::size_t>(dispid) - 1];
    const std::string access = std::string(flags == dispatch::PropertyGet ? "get " : "put ") + ToUtf8(property);
    log_.push_back(name_ + ": " + access + (flags == dispatch::PropertyGet ? "" : " = " + Describe(args[0])));
    if (auto f = failures_.find(access); f != failures_.end()) {
      excep->number = static_cast<std::int32_t>(f->second);
      excep->scode = ToResultCode(f->second);
      excep->description = FromUtf8(DefaultDescription(f->second));
      return hr::Exception;
    }
    if (flags == dispatch::PropertyGet) {
      *result = values_[property];
    } else {
      values_[property] = args[0];
    }
    return hr::Ok;
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  std::vector<std::u16string> dispids_;
  std::map<std::u16string, Variant> values_;
  std::map<std::string, ErrorCode> failures_;
};

}  // namespace kiv::testing_designer
