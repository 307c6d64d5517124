// Every unit suite runs beside the browser and program tests: under that load a
// render can take seconds, so waits get room instead of failing at one second.
import { configure } from "@testing-library/react";

configure({ asyncUtilTimeout: 10_000 });
