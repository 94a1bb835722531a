import { TypingThrottle } from './typing-throttle';

describe('TypingThrottle', () => {
  it('lets one signal through every 3000 ms and a fresh one after a reset', () => {
    let now = 10_000;
    const throttle = new TypingThrottle(() => now);
    const answers = [0, 1, 2999, 3000, 5999, 6000].map((offset) => {
      now = 10_000 + offset;
      return throttle.trySignal();
    });
    expect(answers).toEqual([true, false, false, true, false, true]);
    throttle.reset();
    expect(throttle.trySignal()).toBe(true);
    expect(throttle.trySignal()).toBe(false);
  });
});
