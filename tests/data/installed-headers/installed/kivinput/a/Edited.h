#pragma once
// changed at install
