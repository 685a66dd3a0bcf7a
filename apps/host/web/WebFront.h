#pragma once
// kivinput-host --front web: the script's commands run in the scripted
// host's page (web/host) in headless Chromium, where the fields are
// <kiv-input> elements and a person's input arrives as trusted key events.
// This side reads the script as every front end does (ScriptHost::Run: its
// line numbers, error messages and --keep-going) and hands each command line
// to the page through its driver (web-bridge.mjs, run by Node), printing the
// transcript the page writes.
//
//   ScriptHost host(std::cout);
//   UseWebFront(host, WebFrontSettings::FromEnvironment());
//   host.Run(script, "form.kvs", std::cerr);
//
// `help` stays here; every other command goes to the page. A driver that
// cannot start (no chromium, no web module) throws WebFrontUnavailable at the
// first command; a driver that fails later throws std::runtime_error.

#include <memory>
#include <stdexcept>
#include <string>

namespace kiv::host {

class ScriptHost;

class WebFrontUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WebFrontSettings {
  std::string node = "node";  // the Node program (on PATH)
  std::string bridge;         // web-bridge.mjs
  std::string webDir;         // the wasm build's web folder (host-page.html)
  std::string chromium;       // empty: chromium on PATH
  // The build's places, each replaced by its environment variable when set:
  // KIVINPUT_NODE, KIVINPUT_WEB_BRIDGE, KIVINPUT_WEB_DIR, KIVINPUT_CHROMIUM.
  static WebFrontSettings FromEnvironment();
};

// Replaces the host's commands (all but help) with their run in the page.
void UseWebFront(ScriptHost& host, const WebFrontSettings& settings);

}  // namespace kiv::host
