#pragma once
// An evaluator header of the fixture.
