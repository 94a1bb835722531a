import { TestBed } from '@angular/core/testing';
import { Avatar } from './avatar';

async function render(inputs: Record<string, unknown>) {
  const fixture = TestBed.createComponent(Avatar);
  for (const [name, value] of Object.entries(inputs)) fixture.componentRef.setInput(name, value);
  await fixture.whenStable();
  return fixture.nativeElement as HTMLElement;
}

describe('Avatar', () => {
  it.each([
    [{ name: 'Ada Lovelace', imageUrl: '/a.png' }, 'img[alt="Ada Lovelace"]', ''],
    [{ name: 'Ada Lovelace', imageUrl: '/a.png', decorative: true }, 'img[alt=""]', ''],
    [{ name: 'ada king lovelace' }, '[role="img"][aria-label="ada king lovelace"]', 'AK'],
    [{ name: '', decorative: true }, '.initials[aria-hidden="true"]', '?'],
  ])('%j is drawn as %s', async (inputs, selector, initials) => {
    const element = await render(inputs);
    const drawn = element.querySelector(selector);
    expect(drawn).not.toBeNull();
    expect(drawn!.textContent?.trim()).toBe(initials);
  });

  it('writes initials in the ink that reads on the chosen colour', async () => {
    const element = await render({ name: 'Grace Hopper', color: '#fee75c' });
    expect(element.querySelector<HTMLElement>('.initials')!.style.color).toBe('rgb(0, 0, 0)');
  });
});
