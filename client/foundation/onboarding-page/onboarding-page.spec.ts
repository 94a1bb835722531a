import { PageHarness } from '../testing/page-harness';
import { OnboardingPage } from './onboarding-page';

function press(page: PageHarness<OnboardingPage>, label: string): void {
  [...page.element.querySelectorAll('button')].find((button) => button.textContent?.trim() === label)!.click();
}

describe('OnboardingPage', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['skipping on the first slide', ['Skip']],
    ['finishing the last slide', ['Next', 'Next', 'Get Started']],
  ])('stores the flag and opens sign-in after %s', async (_case, presses) => {
    const page = await PageHarness.open(OnboardingPage, '/onboarding');
    for (const label of presses) {
      press(page, label);
      await page.settle();
    }
    expect(localStorage.getItem('onboarding_completed')).toBe('true');
    expect(page.router.url).toBe('/login');
  });

  it('goes back from the second slide and jumps with the dots', async () => {
    const page = await PageHarness.open(OnboardingPage, '/onboarding');
    expect(page.text('.back')).toBeUndefined();
    press(page, 'Next');
    await page.settle();
    expect(page.text('h1')).toBe('Learn & Grow');
    press(page, 'Back');
    await page.settle();
    expect(page.text('h1')).toBe('Welcome to Cloverhub');
    page.element.querySelector<HTMLButtonElement>('[aria-label="Go to slide 3"]')!.click();
    await page.settle();
    expect([page.text('h1'), page.text('.next')]).toEqual(['Connect & Chat', 'Get Started']);
  });
});
